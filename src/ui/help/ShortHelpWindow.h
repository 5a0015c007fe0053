// The short help window: a fixed, read-only instruction text.
#pragma once

#include <QWidget>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class TForm5;
}

namespace tolvanix::ui {

class TForm5 : public QWidget
{
    Q_OBJECT

public:
    explicit TForm5(QWidget* parent = nullptr);
    ~TForm5() override;

    QPlainTextEdit* Memo1() const;

private:
    std::unique_ptr<Ui::TForm5> ui;
};

} // namespace tolvanix::ui
