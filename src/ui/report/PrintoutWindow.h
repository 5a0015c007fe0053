// The printout sheet "Ausdruck" (object name TForm4): one page showing the current
// assessment of the main window, docked to the right edge of the screen;
// Escape closes it. Its FormCreate handler, which fills the sheet, is fill().
#pragma once

#include "drawing/PrintoutSheet.h"
#include "ui/mainform/MainWindowTexts.h"

#include <QWidget>
#include <functional>

namespace tolvanix::ui {

class PrintoutWindow : public QWidget
{
    Q_OBJECT

public:
    // The main window's texts as they stand when the sheet fills.
    using TextSource = std::function<MainWindowTexts()>;

    // `texts` must already give the main window's start-up defaults, as the
    // sheet fills itself now.
    explicit PrintoutWindow(TextSource texts, QWidget* parent = nullptr);

    // "Drucken oder PDF erstellen": fill from the main window, show, bring to front.
    void showAndFill();

    const PrintoutSheet& sheet() const { return m_sheet; }

    // Fills the sheet; run at creation and whenever the window becomes visible.
    void fill();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void dockToRightEdge();

    TextSource m_texts;
    PrintoutSheet m_sheet;
    QWidget* m_view;
};

} // namespace tolvanix::ui
