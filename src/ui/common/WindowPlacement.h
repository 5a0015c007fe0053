// Where a window one works beside the main window ("Verlauf",
// "Kaderübersicht") opens: the first time at its preferred size on the side
// of the main window with more room, so that the main window stays in view
// as far as the screen allows; from then on where the user left it, also in
// the next run (QSettings, "Fenster/<objectName>").
#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class QWidget;

namespace tolvanix::ui {

class WindowPlacement : public QObject
{
public:
    // Places `window`, not yet shown, and keeps its geometry whenever it is hidden.
    WindowPlacement(QWidget* window, const QWidget* mainWindow, QSize preferred);

    // Keeps the window's geometry now (the program ends with it on show).
    void save();

    // The frame of a window of `preferred` size (frame included) within
    // `available`, beside `mainFrame` on the side with more room, its top
    // level with the main window's where it fits.
    static QRect placeBeside(const QRect& mainFrame, const QRect& available, QSize preferred);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString key() const;
    bool restore();

    QWidget* m_window;
};

} // namespace tolvanix::ui
