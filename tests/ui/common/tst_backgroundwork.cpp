// The helper that runs long loads and calculations off the GUI thread: the
// work's result, its progress in the dialog, "Abbrechen" with the work ending
// early, a failure of the work reported in German where it was started (and
// never thrown through Qt's event loop), and large results freed off the GUI
// thread.
#include "ProgressCanceller.h"
#include "ui/common/BackgroundWork.h"
#include "ui/common/Dialogs.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <new>
#include <stdexcept>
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
    void failureIsReported_data();
    void failureIsReported();
    void failureOfCancelledWorkIsDropped();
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

void TestBackgroundWork::failureIsReported_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("onTheGuiThread");
    QTest::addColumn<QString>("report");
    const QString memory = u"Die Daten sind zu groß für den verfügbaren Arbeitsspeicher."_s;
    for (const bool here : {false, true}) {
        const QString where = here ? u"here: "_s : u"in the background: "_s;
        QTest::newRow(qPrintable(where + u"lack of memory"_s)) << 0 << here << memory;
        QTest::newRow(qPrintable(where + u"row too long"_s))
            << 1 << here << u"Eine Tabellenzeile ist zu groß."_s;
        QTest::newRow(qPrintable(where + u"other fault"_s))
            << 2 << here << u"Datei \"C:\\x\\Datenbank_Tolvanix.csv\" kann nicht erstellt werden."_s;
        QTest::newRow(qPrintable(where + u"anything else"_s)) << 3 << here << u"Unbekannter Fehler."_s;
    }
}

// A failure of the work is caught where the work was started and shown in
// the default error report, in German; the caller hears "nothing done" and
// goes on.
void TestBackgroundWork::failureIsReported()
{
    QFETCH(int, fault);
    QFETCH(bool, onTheGuiThread);
    QFETCH(QString, report);
    tolvanix::ui::Dialogs::setTestMode(true);
    tolvanix::ui::Dialogs::clear();
    const auto fail = [fault] {
        switch (fault) {
        case 0:
            throw std::bad_alloc();
        case 1:
            throw std::length_error("table row too long");
        case 2:
            throw std::runtime_error("Datei \"C:\\x\\Datenbank_Tolvanix.csv\" kann nicht erstellt werden");
        default:
            throw 42;
        }
    };
    bool done = true;
    try {
        done = onTheGuiThread ? BackgroundWork::runHere(nullptr, fail)
                              : BackgroundWork::run(nullptr, u"Fehler"_s, [&](TaskProgress&) { fail(); });
    } catch (...) {
        QFAIL("the failure left the place where the work was started");
    }
    QVERIFY(!done);
    QCOMPARE(tolvanix::ui::Dialogs::shownBoxes().size(), 1);
    const tolvanix::ui::ShownBox& box = tolvanix::ui::Dialogs::shownBoxes().first();
    QCOMPARE(box.icon, tolvanix::ui::BoxIcon::Error);
    QCOMPARE(box.text, report);
    tolvanix::ui::Dialogs::clear();
    QVERIFY(BackgroundWork::runHere(nullptr, [] {}));
    QVERIFY(tolvanix::ui::Dialogs::shownBoxes().isEmpty());
}

// Work that the user cancelled may end any way it likes: nothing is reported.
void TestBackgroundWork::failureOfCancelledWorkIsDropped()
{
    tolvanix::ui::Dialogs::setTestMode(true);
    tolvanix::ui::Dialogs::clear();
    BackgroundWork::setDialogDelay(0);
    bool finished = true;
    {
        tolvanix::test::ProgressCanceller canceller;
        finished = BackgroundWork::run(nullptr, u"Lang"_s, [&](TaskProgress& progress) {
            for (int i = 0; i < 20000 && !progress.cancelled; ++i)
                QThread::msleep(1);
            throw std::bad_alloc();
        });
    }
    BackgroundWork::setDialogDelay(500);
    QVERIFY(!finished);
    QVERIFY(tolvanix::ui::Dialogs::shownBoxes().isEmpty());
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
        BackgroundWork::waitForDisposals();
        QVERIFY(where.load() != nullptr);
        QVERIFY(where.load() != QThread::currentThread());
    }

    QList<QString> names(100000, u"Sportler"_s);
    BackgroundWork::dispose(std::move(names));
    QVERIFY(names.isEmpty());
}

QTEST_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
