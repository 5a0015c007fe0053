#include "ui/common/PictureBox.h"

#include "ui/common/ClickableLabel.h"

#include <QPainter>

namespace tolvanix::ui {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    connect(new ClickDetector(this), &ClickDetector::clicked, this, &PictureBox::clicked);
}

void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

QRect PictureBox::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    QSize size = m_picture.size();
    if (size.width() > width() || size.height() > height())
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint(0, 0), size);
}

void PictureBox::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

} // namespace tolvanix::ui
