// Each test uses one part of the Windows toolchain the way the program will:
// if it passes under Wine, that part was built and deployed right.
#include <QApplication>
#include <QChartView>
#include <QLibraryInfo>
#include <QLineSeries>
#include <QLockFile>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtConcurrent>
#include <QtTest>
#include <double-conversion/double-to-string.h>
#include <latch>
#include <poppler-qt6.h>
#include <stop_token>
#include <thread>

class ToolchainCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standardLibraryThreads()
    {
        std::latch started(1);
        int seen = 0;
        std::jthread worker([&](std::stop_token stop) {
            started.count_down();
            while (!stop.stop_requested())
                std::this_thread::yield();
            seen = 1;
        });
        started.wait();
        worker.request_stop();
        worker.join();
        QCOMPARE(seen, 1);
    }

    void doubleConversion()
    {
        char buffer[32];
        double_conversion::StringBuilder text(buffer, sizeof buffer);
        QVERIFY(double_conversion::DoubleToStringConverter::EcmaScriptConverter().ToShortest(0.1, &text));
        QCOMPARE(QByteArray(text.Finalize()), QByteArray("0.1"));
    }

    void concurrent()
    {
        QCOMPARE(QtConcurrent::run([] { return 6 * 7; }).result(), 42);
    }

    void germanQtTexts()
    {
        QTranslator translator;
        QVERIFY(translator.load(QLocale(QLocale::German), u"qtbase"_qs, u"_"_qs,
                                QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), u"Abbrechen"_qs);
    }

    void styles()
    {
        const QStringList keys = QStyleFactory::keys();
        QVERIFY2(keys.contains(u"windowsvista"_qs, Qt::CaseInsensitive), qPrintable(keys.join(u',')));
    }

    void filesAcrossProcessesSafely()
    {
        QTemporaryDir dir;
        QLockFile lock(dir.filePath(u"lock"_qs));
        QVERIFY(lock.tryLock(0));
        QSaveFile file(dir.filePath(u"data.txt"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("neu");
        QVERIFY(file.commit());
        QFile check(dir.filePath(u"data.txt"_qs));
        QVERIFY(check.open(QIODevice::ReadOnly));
        QCOMPARE(check.readAll(), QByteArray("neu"));
    }

    // A chart painted into a PDF, read back with Poppler: its text, page and
    // pixels.
    void chartToPdfAndBack()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"bericht.pdf"_qs);
        {
            QPdfWriter writer(path);
            writer.setResolution(72);
            QPainter painter(&writer);
            painter.setFont(QFont(u"Arial"_qs, 14));
            painter.drawText(QPointF(40, 60), u"Körpergröße"_qs);
            auto* series = new QLineSeries;
            series->append({{0, 1}, {1, 3}, {2, 2}});
            QChartView view;
            view.chart()->addSeries(series);
            view.chart()->createDefaultAxes();
            view.resize(400, 300);
            view.render(&painter, QRectF(40, 100, 400, 300));
        }
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
        QVERIFY(document);
        QCOMPARE(document->numPages(), 1);
        const std::unique_ptr<Poppler::Page> page = document->page(0);
        QVERIFY(page->text(QRectF()).contains(u"Körpergröße"_qs));
        const QImage image = page->renderToImage(36, 36);
        QVERIFY(!image.isNull());
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += image.pixelColor(x, y) != Qt::white;
        QVERIFY(inked > 100);
    }
};

QTEST_MAIN(ToolchainCheck)
#include "toolchain-check.moc"
