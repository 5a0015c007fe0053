// The short help window "Hilfe" (object name TForm5): a fixed, read-only instruction text.
#pragma once

#include <QWidget>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class ShortHelpWindow;
}

namespace tolvanix::ui {

class ShortHelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ShortHelpWindow(QWidget* parent = nullptr);
    ~ShortHelpWindow() override;

    QPlainTextEdit* Memo1() const;

private:
    std::unique_ptr<Ui::ShortHelpWindow> m_ui;
};

} // namespace tolvanix::ui
