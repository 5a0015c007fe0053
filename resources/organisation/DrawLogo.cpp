// Draws the placeholder logo resources/organisation/logo.png (400 x 164).
// Not part of the build; an organisation replaces logo.png with its own.
// Rebuild by hand:
//   g++ -std=c++20 -fPIC DrawLogo.cpp $(pkg-config --cflags --libs Qt6Gui) -o DrawLogo
//   QT_QPA_PLATFORM=offscreen ./DrawLogo logo.png
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;

    const QColor green(21, 131, 70);
    const QColor darkGreen(12, 84, 44);
    const QColor grey(110, 118, 112);

    QImage image(400, 164, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Emblem: a rounded green square with three rising bars and a growth curve.
    const QRectF emblem(14, 22, 120, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRoundedRect(emblem, 22, 22);

    p.setBrush(QColor(255, 255, 255, 230));
    const qreal base = emblem.bottom() - 22;
    const qreal heights[] = {26, 44, 64};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(emblem.left() + 24 + i * 26, base - heights[i], 16, heights[i]), 3, 3);

    QPainterPath curve;
    curve.moveTo(emblem.left() + 18, base - 36);
    curve.cubicTo(emblem.left() + 50, base - 42, emblem.left() + 72, base - 66, emblem.left() + 100,
                  base - 86);
    p.setPen(QPen(QColor(233, 189, 0), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(233, 189, 0));
    p.drawEllipse(QPointF(emblem.left() + 100, base - 86), 8, 8);

    // Word mark.
    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(31);
    name.setBold(true);
    p.setFont(name);
    p.setPen(darkGreen);
    p.drawText(QRectF(150, 38, 246, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Muster-"));
    p.drawText(QRectF(150, 72, 246, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("organisation"));

    p.setPen(QPen(green, 2));
    p.drawLine(QPointF(151, 116), QPointF(386, 116));

    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(grey);
    p.drawText(QRectF(150, 120, 246, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Sport · Wissenschaft · Nachwuchs"));
    p.end();

    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
