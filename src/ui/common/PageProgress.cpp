#include "ui/common/PageProgress.h"

#include "ui/common/BackgroundWork.h"

#include <QProgressDialog>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

PageProgress::PageProgress(QWidget* parent, const QString& label) : m_parent(parent), m_label(label) {}

PageProgress::~PageProgress() = default;

bool PageProgress::next(int page, int count)
{
    if (count < 2 || m_cancelled)
        return !m_cancelled;
    if (!m_dialog) {
        m_dialog = std::make_unique<QProgressDialog>(m_label, u"Abbrechen"_s, 0, count, m_parent);
        m_dialog->setWindowTitle(u"Bitte warten"_s);
        // Modal, so that every step lets the dialog answer.
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(BackgroundWork::dialogDelay());
    }
    m_dialog->setLabelText(u"%1\nSeite %2 von %3"_s.arg(m_label).arg(page + 1).arg(count));
    m_dialog->setValue(page);
    m_cancelled = m_dialog->wasCanceled();
    return !m_cancelled;
}

} // namespace tolvanix::ui
