// A label that reports a click of the left mouse button, and the detector
// behind it that any widget can use.
#pragma once

#include <QLabel>

namespace tolvanix::ui {

// Watches a widget's mouse: a left-button press and a release inside the
// widget make a click.
class ClickDetector : public QObject
{
    Q_OBJECT

public:
    // Installs itself as the widget's event filter and goes with the widget.
    explicit ClickDetector(QWidget* widget);

Q_SIGNALS:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    bool m_pressed = false;
};

class ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();
};

} // namespace tolvanix::ui
