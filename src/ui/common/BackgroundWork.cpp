#include "ui/common/BackgroundWork.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace tolvanix::ui {

namespace {

int g_dialogDelay = 500;

// The dialog's scale: a thousandth of the work at a time.
constexpr int kSteps = 1000;

int Steps(const data::TaskProgress& progress)
{
    const qint64 total = progress.total.load();
    if (total <= 0)
        return 0;
    return static_cast<int>(std::min<qint64>(progress.done.load(), total) * kSteps / total);
}

} // namespace

void BackgroundWork::setDialogDelay(int milliseconds)
{
    g_dialogDelay = milliseconds;
}

int BackgroundWork::dialogDelay()
{
    return g_dialogDelay;
}

bool BackgroundWork::run(QWidget* parent, const QString& label,
                         const std::function<void(data::TaskProgress&)>& work)
{
    data::TaskProgress progress;
    // A failure of the work (a lack of memory) reaches the caller as if the
    // work had run here.
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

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
        if (progress.cancelled)
            return;
        // Work that does not count its steps shows a busy bar.
        if (progress.total.load() <= 0)
            dialog.setRange(0, 0);
        else
            dialog.setRange(0, kSteps);
        dialog.setValue(Steps(progress));
    });

    thread->start();
    dialog.setValue(0); // starts the dialog's own clock
    if (g_dialogDelay == 0)
        dialog.show();
    poll.start(50);
    // Until the dialog shows and blocks the windows, their input waits: no
    // window may change what the work reads meanwhile.
    if (!thread->isFinished() && !dialog.isVisible()) {
        const QMetaObject::Connection shown = QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (dialog.isVisible())
                loop.quit();
        });
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        QObject::disconnect(shown);
    }
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
    poll.stop();
    dialog.hide();
    if (failure && !progress.cancelled)
        std::rethrow_exception(failure);
    return !progress.cancelled;
}

} // namespace tolvanix::ui
