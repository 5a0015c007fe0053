#include "ui/common/RecordFileWatcher.h"

#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "ui/common/BackgroundWork.h"

#include <QApplication>
#include <QFileInfo>
#include <algorithm>

namespace tolvanix::ui {

RecordFileWatcher::RecordFileWatcher(data::RecordDatabase& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    m_delay.setSingleShot(true);
    m_delay.setInterval(DelayMs);
    connect(&m_delay, &QTimer::timeout, this, &RecordFileWatcher::reloadWhenIdle);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &RecordFileWatcher::changed);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &RecordFileWatcher::changed);
    watch();
}

void RecordFileWatcher::addEditingCheck(std::function<bool()> editing)
{
    m_editing.append(std::move(editing));
}

// The folder too: a file replaced by a new one (as every save does) is a new
// file, which a watch of the old one no longer sees.
void RecordFileWatcher::watch()
{
    const QString file = m_database.filePath();
    const QString folder = QFileInfo(file).absolutePath();
    if (!m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    if (QFileInfo::exists(file) && !m_watcher.files().contains(file))
        m_watcher.addPath(file);
}

void RecordFileWatcher::changed()
{
    watch();
    m_delay.start();
}

bool RecordFileWatcher::busy() const
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           BackgroundWork::isRunning() ||
           std::any_of(m_editing.cbegin(), m_editing.cend(), [](const auto& editing) { return editing(); });
}

void RecordFileWatcher::reloadWhenIdle()
{
    if (busy()) {
        m_delay.start();
        return;
    }
    if (!m_database.changedOnDisk())
        return;
    // Errors are left to the windows' own next reading or saving: a file
    // half written by a spreadsheet is read again at its next change. The
    // header row stays as the windows show it (the editor's own texts).
    const QStringList header = m_database.table().row(0);
    const data::RecordDatabase::ReloadResult result = m_database.reload();
    if (result.error)
        return;
    if (m_database.table().row(0) != header)
        m_database.table().setRow(0, header);
    Q_EMIT reloaded();
}

} // namespace tolvanix::ui
