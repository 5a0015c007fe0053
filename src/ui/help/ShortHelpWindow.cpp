#include "ui/help/ShortHelpWindow.h"

#include "ui/help/ShortHelpText.h"
#include "ui_ShortHelpWindow.h"

namespace tolvanix::ui {

namespace {

QFont PixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace

ShortHelpWindow::ShortHelpWindow(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::ShortHelpWindow>())
{
    m_ui->setupUi(this);
    // A secondary window of its parent, not a child widget inside it.
    setWindowFlag(Qt::Window);
    setFont(PixelFont(QStringLiteral("Tahoma"), 11, false));

    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(green);
    setAutoFillBackground(true);

    m_ui->Memo1->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
    m_ui->Memo1->setPlainText(ShortHelpText());
}

ShortHelpWindow::~ShortHelpWindow() = default;

QPlainTextEdit* ShortHelpWindow::Memo1() const
{
    return m_ui->Memo1;
}

} // namespace tolvanix::ui
