#include "ShortHelpWindow.h"

#include "ShortHelpText.h"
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

TForm5::TForm5(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm5>())
{
    ui->setupUi(this);
    // A secondary window of its parent, not a child widget inside it.
    setWindowFlag(Qt::Window);
    setFont(PixelFont(QStringLiteral("Tahoma"), 11, false));

    QPalette green = palette();
    green.setColor(QPalette::Window, QColor(0, 128, 0));
    setPalette(green);
    setAutoFillBackground(true);

    ui->Memo1->setFont(PixelFont(QStringLiteral("Arial"), 13, true));
    ui->Memo1->setPlainText(ShortHelpText());
}

TForm5::~TForm5() = default;

QPlainTextEdit* TForm5::Memo1() const
{
    return ui->Memo1;
}

} // namespace tolvanix::ui
