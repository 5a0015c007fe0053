// Texts from files shown in a terminal: every character that would act on
// the terminal (move the cursor, change colours, turn what follows around)
// is written visibly; everything else stays as it is.
#include "data/files/VisibleText.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tolvanix::data;

class TestVisibleText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void visible_data();
    void visible();
};

void TestVisibleText::visible_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain with umlauts")
        << u"Müller, Jürgen – 5 Messungen"_s << u"Müller, Jürgen – 5 Messungen"_s;
    QTest::newRow("escape sequence") << u"Max\x1b[2J"_s << u"Max\\x1b[2J"_s;
    QTest::newRow("line break and tab") << u"a\nb\tc"_s << u"a\\x0ab\\x09c"_s;
    QTest::newRow("DEL") << u"a\x7f"_s << u"a\\x7f"_s;
    QTest::newRow("C1 control sequence introducer") << u"a\u009b2J"_s << u"a\\x9b2J"_s;
    QTest::newRow("first and last C1") << u"\u0080\u009f"_s << u"\\x80\\x9f"_s;
    QTest::newRow("no-break space stays") << u"a\u00a0b"_s << u"a\u00a0b"_s;
    QTest::newRow("right-to-left override") << u"Mu\u202ereh"_s << u"Mu\\u202ereh"_s;
    QTest::newRow("embeddings and pop") << u"\u202a\u202b\u202c\u202d"_s << u"\\u202a\\u202b\\u202c\\u202d"_s;
    QTest::newRow("isolates") << u"\u2066x\u2067\u2068\u2069"_s << u"\\u2066x\\u2067\\u2068\\u2069"_s;
    QTest::newRow("marks") << u"\u200e\u200f\u061c"_s << u"\\u200e\\u200f\\u061c"_s;
    QTest::newRow("zero-width joiner stays") << u"a\u200db"_s << u"a\u200db"_s;
    QTest::newRow("letters beside the controls stay")
        << u"\u2065\u206a\u2029\u202f"_s << u"\u2065\u206a\u2029\u202f"_s;
    QTest::newRow("emoji") << u"😀"_s << u"😀"_s;
}

void TestVisibleText::visible()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(VisibleText(text), shown);
}

QTEST_GUILESS_MAIN(TestVisibleText)
#include "tst_visibletext.moc"
