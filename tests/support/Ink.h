// Dark pixels of a drawn or printed image: how many there are in an area and
// the smallest rectangle around them.
#pragma once

#include <QImage>
#include <QRect>

namespace tolvanix::test {

// The pixels inside `area` whose grey value is below `threshold`.
inline int DarkPixels(const QImage& image, const QRect& area, int threshold = 128)
{
    int count = 0;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                ++count;
    return count;
}

// The smallest rectangle around those pixels; invalid when there are none.
inline QRect DarkBounds(const QImage& image, const QRect& area, int threshold = 128)
{
    QRect bounds;
    const QRect clipped = area & image.rect();
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace tolvanix::test
