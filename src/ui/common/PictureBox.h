// A picture drawn from its box's top-left corner, scaled down to fit when it
// is larger than the box, keeping its proportions; reports clicks.
#pragma once

#include <QImage>
#include <QWidget>

namespace tolvanix::ui {

class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    // The rectangle the picture occupies inside the box.
    QRect pictureRect() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace tolvanix::ui
