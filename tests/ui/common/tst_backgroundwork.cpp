// The helper that runs long loads and calculations off the GUI thread: the
// work's result, its progress in the dialog, "Abbrechen" with the work ending
// early, a failure of the work reaching the caller, and large results freed
// off the GUI thread.
#include "ProgressCanceller.h"
#include "ui/common/BackgroundWork.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <new>
#include <utility>

using namespace Qt::StringLiterals;
using tolvanix::data::TaskProgress;
using tolvanix::ui::BackgroundWork;

class TestBackgroundWork : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickWorkShowsNoDialog();
    void dialogShowsProgress();
    void cancelEndsTheWork();
    void failureReachesTheCaller();
    void disposedOffTheGuiThread();
};

// Work that ends before the delay is done without a dialog, on another thread.
void TestBackgroundWork::quickWorkShowsNoDialog()
{
    BackgroundWork::setDialogDelay(500);
    QThread* worker = nullptr;
    bool dialogSeen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            dialogSeen = dialogSeen || (qobject_cast<QProgressDialog*>(widget) && widget->isVisible());
    });
    poll.start(1);
    QVERIFY(BackgroundWork::run(nullptr, u"Kurz"_s, [&](TaskProgress&) {
        worker = QThread::currentThread();
        QThread::msleep(50);
    }));
    QVERIFY(worker && worker != QThread::currentThread());
    QVERIFY(!dialogSeen);
}

// The dialog shows the share of the work done.
void TestBackgroundWork::dialogShowsProgress()
{
    BackgroundWork::setDialogDelay(0);
    std::atomic<bool> halfShown{false};
    int shownValue = -1;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QProgressDialog*>(widget);
                dialog && dialog->isVisible() && dialog->value() * 2 == dialog->maximum()) {
                shownValue = dialog->value();
                halfShown = true;
            }
        }
    });
    poll.start(1);
    QVERIFY(BackgroundWork::run(nullptr, u"Halb"_s, [&](TaskProgress& progress) {
        progress.total = 10;
        progress.done = 5;
        for (int i = 0; i < 5000 && !halfShown; ++i)
            QThread::msleep(1);
    }));
    BackgroundWork::setDialogDelay(500);
    QVERIFY(halfShown);
    QCOMPARE(shownValue, 500);
}

// "Abbrechen" asks the work to stop; run() reports the cancel.
void TestBackgroundWork::cancelEndsTheWork()
{
    BackgroundWork::setDialogDelay(0);
    bool sawCancel = false;
    bool finished = true;
    {
        tolvanix::test::ProgressCanceller canceller;
        finished = BackgroundWork::run(nullptr, u"Lang"_s, [&](TaskProgress& progress) {
            for (int i = 0; i < 20000 && !progress.cancelled; ++i)
                QThread::msleep(1);
            sawCancel = progress.cancelled;
        });
        QCOMPARE(canceller.label(), u"Lang"_s);
    }
    BackgroundWork::setDialogDelay(500);
    QVERIFY(!finished);
    QVERIFY(sawCancel);
}

void TestBackgroundWork::failureReachesTheCaller()
{
    QVERIFY_THROWS_EXCEPTION(std::bad_alloc, BackgroundWork::run(nullptr, u"Fehler"_s, [](TaskProgress&) {
                                 throw std::bad_alloc();
                             }));
}

namespace {

// Tells on which thread it went.
struct Goner
{
    explicit Goner(std::atomic<QThread*>* thread) : where(thread) {}
    Goner(Goner&& other) noexcept : where(std::exchange(other.where, nullptr)) {}
    Goner(const Goner&) = delete;
    Goner& operator=(const Goner&) = delete;
    Goner& operator=(Goner&&) = delete;
    ~Goner()
    {
        if (where)
            where->store(QThread::currentThread());
    }
    std::atomic<QThread*>* where;
};

} // namespace

// What is handed over is freed on another thread, exactly once; the moved-from
// value stays behind empty.
void TestBackgroundWork::disposedOffTheGuiThread()
{
    // Many times over: the last of it must never go here, however quick the pool.
    for (int i = 0; i < 200; ++i) {
        std::atomic<QThread*> where = nullptr;
        {
            Goner goner(&where);
            BackgroundWork::dispose(std::move(goner));
            QCOMPARE(goner.where, nullptr);
        }
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(where.load() != nullptr);
        QVERIFY(where.load() != QThread::currentThread());
    }

    QList<QString> names(100000, u"Sportler"_s);
    BackgroundWork::dispose(std::move(names));
    QVERIFY(names.isEmpty());
}

QTEST_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
