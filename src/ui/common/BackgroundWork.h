// The windows' one way to run work off the GUI thread, on the data layer's
// WorkPool. Loads and calculations that may take a while run on a thread of
// their own; when one takes longer than half a second a German progress
// dialog shows how far it is and offers "Abbrechen". The work reads what the
// windows show but changes nothing: the caller applies its result
// afterwards, and drops it when the user cancelled or the work failed, so
// that either leaves everything as it was.
//
// A failure (a lack of memory, a table row too long) is caught here, where
// the work was started, and shown in the default error report in German;
// no exception ever travels through Qt's event loop.
#pragma once

#include "data/work/TaskProgress.h"

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>

class QWidget;

namespace tolvanix::data {
class LockWait;
}

namespace tolvanix::ui {

class BackgroundWork
{
public:
    // Runs `work` on a thread of its own and waits for it, the window being
    // blocked by the dialog meanwhile. False when the user cancelled (the
    // work has ended then too) or the work failed (reported to `parent`).
    static bool run(QWidget* parent, const QString& label,
                    const std::function<void(data::TaskProgress&)>& work);

    // Runs a step here, on the GUI thread (a small table's build, applying a
    // result): a failure is reported as one of run() is. False then.
    static bool runHere(QWidget* parent, const std::function<void()>& step);

    // Frees `value` on a thread of the pool: freeing the athletes of a
    // million records would hold the GUI thread for most of a second. The
    // pool ends, freeing what is left, when the program does.
    template <typename T> static void dispose(T&& value)
    {
        static_assert(!std::is_lvalue_reference_v<T>, "hand the value over with std::move");
        // The job is the only owner, so that the last of the value goes there.
        auto owned = std::make_shared<std::remove_cvref_t<T>>(std::move(value));
        startDisposal([owned = std::move(owned)]() mutable { owned.reset(); });
    }
    // Returns once everything handed to dispose() so far is freed (tests).
    static void waitForDisposals();

    // How long the work runs before the dialog shows (tests: 0); the
    // printing of many pages (PageProgress) waits as long.
    static void setDialogDelay(int milliseconds);

    // The pauses of a save while another program holds the record file's
    // lock (up to a few seconds): the windows keep painting, under a busy
    // pointer, and take no input meanwhile. Off the GUI thread it just sleeps.
    static data::LockWait& lockWait();

    // True while a work runs: what it reads must not change meanwhile (the
    // record file's watcher waits).
    static bool isRunning();
    static int dialogDelay();

private:
    static void startDisposal(std::function<void()> free);
};

} // namespace tolvanix::ui
