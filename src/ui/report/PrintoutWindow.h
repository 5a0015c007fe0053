// The printout sheet "Ausdruck" (object name TForm4): one page showing the current
// assessment of the main window, docked to the right edge of the screen.
#pragma once

#include "ui/report/PrintoutSheet.h"

#include <QPointer>
#include <QWidget>

namespace tolvanix::ui {

class PrintoutWindow : public QWidget
{
    Q_OBJECT

public:
    // `mainWindow` is the main window whose controls the sheet copies; it
    // must already hold its start-up defaults, as the sheet fills itself now.
    explicit PrintoutWindow(QWidget* mainWindow, QWidget* parent = nullptr);

    // "Drucken oder PDF erstellen": fill from the main window, show, bring to front.
    void showAndFill();

    const PrintoutSheet& sheet() const { return m_sheet; }

    // The fill routine, run at creation and whenever the window becomes visible.
    void FormCreate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dockToRightEdge();

    QPointer<QWidget> m_mainWindow;
    PrintoutSheet m_sheet;
    QWidget* m_view;
};

} // namespace tolvanix::ui
