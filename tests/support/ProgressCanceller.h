// Presses "Abbrechen" in a progress dialog of BackgroundWork, for the tests
// of the windows that load or calculate off the GUI thread.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

namespace tolvanix::test {

// Presses "Abbrechen" in the progress dialog the moment it shows, as a user
// would; what the dialog said is kept. Pressed then, the cancel cannot come
// too late for work that is quick on a fast machine. With a label, only the
// dialog saying that is cancelled.
class ProgressCanceller : public QObject
{
public:
    explicit ProgressCanceller(const QString& only = {}) : m_only(only) { qApp->installEventFilter(this); }
    ~ProgressCanceller() override { qApp->removeEventFilter(this); }
    QString label() const { return m_label; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (m_pressed || !dialog || event->type() != QEvent::Show ||
            (!m_only.isEmpty() && dialog->labelText() != m_only))
            return false;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Abbrechen")) {
                m_pressed = true;
                m_label = dialog->labelText();
                QTest::mouseClick(button, Qt::LeftButton);
                break;
            }
        }
        return false;
    }

private:
    QString m_only;
    bool m_pressed = false;
    QString m_label;
};

} // namespace tolvanix::test
