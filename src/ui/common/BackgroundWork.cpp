#include "ui/common/BackgroundWork.h"

#include "data/records/RecordFileLock.h"
#include "data/work/WorkPool.h"
#include "ui/common/ErrorReport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <exception>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

namespace {

int g_dialogDelay = 500;
int g_running = 0;

// The dialog's scale: a thousandth of the work at a time.
constexpr int kSteps = 1000;

// How often the GUI thread looks whether the work has ended and how far it is.
constexpr int kPollMilliseconds = 10;

int Steps(const data::TaskProgress& progress)
{
    const qint64 total = progress.total.load();
    if (total <= 0)
        return 0;
    return static_cast<int>(std::min<qint64>(progress.done.load(), total) * kSteps / total);
}

data::WorkPool& DisposalPool()
{
    static data::WorkPool pool(1);
    return pool;
}

class BusyLockWait : public data::LockWait
{
public:
    void pause(int milliseconds) override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread()) {
            QThread::msleep(static_cast<unsigned long>(milliseconds));
            return;
        }
        if (!m_busy) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_busy = true;
        }
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    void finished() override
    {
        if (m_busy)
            QGuiApplication::restoreOverrideCursor();
        m_busy = false;
    }

private:
    bool m_busy = false;
};

} // namespace

data::LockWait& BackgroundWork::lockWait()
{
    static BusyLockWait wait;
    return wait;
}

void BackgroundWork::setDialogDelay(int milliseconds)
{
    g_dialogDelay = milliseconds;
}

bool BackgroundWork::isRunning()
{
    return g_running > 0;
}

int BackgroundWork::dialogDelay()
{
    return g_dialogDelay;
}

bool BackgroundWork::run(QWidget* parent, const QString& label,
                         const std::function<void(data::TaskProgress&)>& work)
{
    ++g_running;
    const auto done = qScopeGuard([] { --g_running; });
    data::TaskProgress progress;
    // Made after `progress`, so that it ends (and waits for the work) before
    // `progress` goes, however this function is left.
    data::WorkPool pool(1);
    data::Job job = pool.start([&work, &progress] { work(progress); });
    try {
        QEventLoop loop;
        QProgressDialog dialog(label, u"Abbrechen"_s, 0, kSteps, parent);
        dialog.setWindowTitle(u"Bitte warten"_s);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        dialog.setMinimumDuration(g_dialogDelay);
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
            progress.cancelled = true;
            dialog.setLabelText(u"Wird abgebrochen …"_s);
            dialog.setCancelButton(nullptr);
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (job.done()) {
                loop.quit();
                return;
            }
            if (progress.cancelled)
                return;
            // Work that does not count its steps shows a busy bar.
            if (progress.total.load() <= 0)
                dialog.setRange(0, 0);
            else
                dialog.setRange(0, kSteps);
            dialog.setValue(Steps(progress));
        });
        dialog.setValue(0); // starts the dialog's own clock
        if (g_dialogDelay == 0)
            dialog.show();
        poll.start(kPollMilliseconds);
        // Until the dialog shows and blocks the windows, their input waits: no
        // window may change what the work reads meanwhile.
        if (!job.done() && !dialog.isVisible()) {
            const QMetaObject::Connection shown = QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                if (dialog.isVisible())
                    loop.quit();
            });
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            QObject::disconnect(shown);
        }
        if (!job.done())
            loop.exec();
        poll.stop();
        dialog.hide();
        job.wait();
    } catch (...) {
        // A cancelled work may end any way it likes; its result is dropped.
        if (!progress.cancelled)
            ReportFailure(std::current_exception(), parent);
        return false;
    }
    return !progress.cancelled;
}

bool BackgroundWork::runHere(QWidget* parent, const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        ReportFailure(std::current_exception(), parent);
        return false;
    }
    return true;
}

void BackgroundWork::startDisposal(std::function<void()> free)
{
    DisposalPool().start(std::move(free));
}

void BackgroundWork::waitForDisposals()
{
    // The pool's one thread takes its jobs in order: this one comes last.
    DisposalPool().start([] {}).wait();
}

} // namespace tolvanix::ui
