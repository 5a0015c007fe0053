// Presses "Abbrechen" in a progress dialog of BackgroundWork, for the tests
// of the windows that load or calculate off the GUI thread.
#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace tolvanix::test {

// Presses "Abbrechen" in the progress dialog as soon as it is on show, as a
// user would; what the dialog said is kept.
class ProgressCanceller
{
public:
    ProgressCanceller()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                m_label = dialog->labelText();
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->text() == QStringLiteral("Abbrechen")) {
                        m_poll.stop();
                        QTest::mouseClick(button, Qt::LeftButton);
                        return;
                    }
                }
            }
        });
        m_poll.start(1);
    }
    QString label() const { return m_label; }

private:
    QTimer m_poll;
    QString m_label;
};

} // namespace tolvanix::test
