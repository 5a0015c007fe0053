#include "ui/help/ShortHelpWindow.h"

#include "ui/common/Appearance.h"
#include "ui/help/ShortHelpText.h"
#include "ui_ShortHelpWindow.h"

namespace tolvanix::ui {

ShortHelpWindow::ShortHelpWindow(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ShortHelpWindow>())
{
    m_ui->setupUi(this);
    // A secondary window of its parent, not a child widget inside it.
    setWindowFlag(Qt::Window);
    setFont(TahomaFont(11));

    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(green);
    setAutoFillBackground(true);

    m_ui->Memo1->setFont(ArialFont(13, true));
    m_ui->Memo1->setPlainText(ShortHelpText());
}

ShortHelpWindow::~ShortHelpWindow() = default;

QPlainTextEdit* ShortHelpWindow::Memo1() const
{
    return m_ui->Memo1;
}

} // namespace tolvanix::ui
