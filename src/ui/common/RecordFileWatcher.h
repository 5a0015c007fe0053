// Another program's changes of the record file (a second copy of Tolvanix,
// tolvanix-cli records add, a spreadsheet) reach the open windows by
// themselves: a file watcher notices the file and its folder change, and a
// short moment after the last change the shared record table is reloaded, so
// that the editor, "Verlauf", "Kaderübersicht" and the athlete picker follow.
// Own saves are recognised by the file's content and not read again. Never
// while the user is editing a cell, a box or dialog is open or work runs in
// the background: then as soon as that is over. A change not yet saved is
// saved first and never lost (RecordDatabase::reload).
#pragma once

#include <QFileSystemWatcher>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

namespace tolvanix::data {
class RecordDatabase;
}

namespace tolvanix::ui {

class RecordFileWatcher : public QObject
{
    Q_OBJECT

public:
    // The quiet moment after a change, and the wait while the user is busy.
    static constexpr int DelayMs = 300;

    RecordFileWatcher(data::RecordDatabase& database, QObject* parent = nullptr);

    // While `editing` is true, no reload happens.
    void addEditingCheck(std::function<bool()> editing);

Q_SIGNALS:
    // The table holds the file's new content.
    void reloaded();

private:
    void watch();
    void changed();
    void reloadWhenIdle();
    bool busy() const;

    data::RecordDatabase& m_database;
    QFileSystemWatcher m_watcher;
    QTimer m_delay;
    QList<std::function<bool()>> m_editing;
};

} // namespace tolvanix::ui
