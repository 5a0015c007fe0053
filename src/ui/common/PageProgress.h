// Printing many pages on the GUI thread (their charts are widgets of Qt's
// graphics scene): once the pages take longer than half a second a German
// progress dialog shows how far the job is and offers "Abbrechen"; the
// windows wait meanwhile.
#pragma once

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace tolvanix::ui {

class PageProgress
{
public:
    PageProgress(QWidget* parent, const QString& label);
    ~PageProgress();

    // Before page `page` (from 0) of `count`; false once the user cancelled.
    bool next(int page, int count);
    bool cancelled() const { return m_cancelled; }

private:
    QWidget* m_parent;
    QString m_label;
    std::unique_ptr<QProgressDialog> m_dialog; // made for a job of several pages
    bool m_cancelled = false;
};

} // namespace tolvanix::ui
