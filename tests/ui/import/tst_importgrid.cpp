// The import grid on screen: how its cells and header row are painted, and
// how the current cell follows mouse and keyboard and reaches Edit3.
#include "ImportRig.h"
#include "drawing/GridColours.h"

#include <QImage>
#include <QtTest>

using namespace tolvanix;
using namespace tolvanix::test;

namespace {

// The box of the pixels that differ from `background` within `area`.
QRect InkBox(const QImage& image, const QRect& area, const QColor& background)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != background)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QColor Inner(const QImage& image, const QRect& cell)
{
    return image.pixelColor(cell.right() - 1, cell.bottom() - 1);
}

// The import grid's cells are in the window's green.
QColor CellColour()
{
    return ui::grid::WindowGreen();
}

} // namespace

class TestImportGrid : public DialogsTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void cellColours();
    void textPlacement_data();
    void textPlacement();
    void headerRow_data();
    void headerRow();
    void currentCellReachesEdit3();
    void draggedRangeIsSelected();

private:
    static bool loaded(ImportRig& rig)
    {
        if (!rig.load(QStringLiteral("save-input.csv")))
            return false;
        rig.grid()->setFocus();
        QCoreApplication::processEvents();
        return true;
    }
};

void TestImportGrid::cellColours()
{
    ImportRig rig;
    QVERIFY(loaded(rig));
    rig.clickCell(2, 3);
    const QImage image = rig.grid()->viewport()->grab().toImage();
    auto cell = [&](int row, int column) {
        return rig.grid()->visualRect(rig.grid()->model()->index(row, column));
    };

    QCOMPARE(Inner(image, cell(2, 3)), ui::grid::SelectionColour());
    for (const auto& [row, column] : {std::pair{1, 3}, {2, 4}, {3, 9}, {4, 12}, {1, 0}})
        QCOMPARE(Inner(image, cell(row, column)), CellColour());
    // Below the last row the grid shows its cell colour too.
    const QRect last = cell(4, 0);
    QCOMPARE(image.pixelColor(last.left() + 3, last.bottom() + 10), CellColour());
}

void TestImportGrid::textPlacement_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("centred");

    QTest::newRow("name") << 1 << 3 << false;
    QTest::newRow("remark") << 2 << 8 << false;
    QTest::newRow("standing height") << 1 << 9 << true;
    QTest::newRow("body mass") << 3 << 11 << true;
    QTest::newRow("growth reserve") << 4 << 16 << true;
    QTest::newRow("class") << 4 << 17 << false;
}

void TestImportGrid::textPlacement()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, centred);

    ImportRig rig;
    QVERIFY(loaded(rig));
    rig.grid()->scrollTo(rig.grid()->model()->index(row, column));
    const QImage image = rig.grid()->viewport()->grab().toImage();
    const QRect cell = rig.grid()->visualRect(rig.grid()->model()->index(row, column));
    const QRect ink = InkBox(image, cell, CellColour());
    QVERIFY(!ink.isEmpty());
    QVERIFY(ink.top() >= cell.top() + 2);
    if (centred) {
        const int offCentre = (ink.left() - cell.left()) - (cell.right() - ink.right());
        QVERIFY2(std::abs(offCentre) <= 2, qPrintable(QString::number(offCentre)));
        QVERIFY(ink.left() >= cell.left() + 2);
    } else {
        QVERIFY2(ink.left() >= cell.left() + 2 && ink.left() <= cell.left() + 4,
                 qPrintable(QString::number(ink.left() - cell.left())));
    }
}

void TestImportGrid::headerRow_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<int>("minLines");

    QTest::newRow("Testdatum") << 0 << false << 1;
    QTest::newRow("Geburts- datum") << 5 << false << 2;
    QTest::newRow("Körper- höhe stehend [cm]") << 9 << true << 3;
    QTest::newRow("BMI [kg/m²]") << 12 << true << 2;
    QTest::newRow("Ergebnis") << 17 << false << 1;
}

void TestImportGrid::headerRow()
{
    QFETCH(int, column);
    QFETCH(bool, centred);
    QFETCH(int, minLines);

    ImportRig rig;
    QVERIFY(loaded(rig));
    QHeaderView* header = rig.grid()->horizontalHeader();
    rig.grid()->scrollTo(rig.grid()->model()->index(1, column));
    QCOMPARE(header->height(), 80);
    const QImage image = header->viewport()->grab().toImage();
    const QRect cell(header->sectionViewportPosition(column), 0, header->sectionSize(column) - 1, 79);
    QCOMPARE(Inner(image, cell), ui::grid::HeaderRowColour());

    const QRect ink = InkBox(image, cell.adjusted(0, 0, -1, -1), ui::grid::HeaderRowColour());
    QVERIFY(!ink.isEmpty());
    QFont bold = rig.grid()->font();
    bold.setBold(true);
    const int lineHeight = QFontMetrics(bold).height();
    QVERIFY2(ink.height() > (minLines - 1) * lineHeight, qPrintable(QString::number(ink.height())));
    QVERIFY(ink.top() < cell.top() + lineHeight);
    if (centred) {
        QVERIFY(ink.left() >= cell.left() + 4);
        QVERIFY(ink.right() <= cell.right() - 4);
        const int offCentre = (ink.left() - cell.left()) - (cell.right() - ink.right());
        QVERIFY2(std::abs(offCentre) <= 3, qPrintable(QString::number(offCentre)));
    } else {
        QVERIFY2(ink.left() >= cell.left() + 2 && ink.left() <= cell.left() + 4,
                 qPrintable(QString::number(ink.left() - cell.left())));
    }
}

void TestImportGrid::currentCellReachesEdit3()
{
    ImportRig rig;
    QVERIFY(loaded(rig));

    rig.clickCell(2, 3);
    QCOMPARE(rig.currentCell(), QPoint(3, 2));
    QCOMPARE(rig.edit()->text(), QStringLiteral("von Berg"));

    QTest::keyClick(rig.grid(), Qt::Key_Right);
    QCOMPARE(rig.edit()->text(), QStringLiteral("Max"));
    // Typing does not look for a cell that starts with the letters.
    QTest::keyClicks(rig.grid(), QStringLiteral("Ju"));
    QCOMPARE(rig.currentCell(), QPoint(4, 2));
    QTest::keyClick(rig.grid(), Qt::Key_Right);
    QTest::keyClick(rig.grid(), Qt::Key_Right);
    QTest::keyClick(rig.grid(), Qt::Key_Right);
    QTest::keyClick(rig.grid(), Qt::Key_Right);
    QCOMPARE(rig.currentCell(), QPoint(8, 2));
    QCOMPARE(rig.edit()->text(), QStringLiteral("Knie; \"links\""));
    QTest::keyClick(rig.grid(), Qt::Key_Down);
    QCOMPARE(rig.edit()->text(), QStringLiteral(" "));

    // The header row cannot be made current.
    QTest::keyClick(rig.grid(), Qt::Key_Up);
    QTest::keyClick(rig.grid(), Qt::Key_Up);
    QTest::keyClick(rig.grid(), Qt::Key_Up);
    QCOMPARE(rig.currentCell(), QPoint(8, 1));

    // A click on the current cell reads it again.
    rig.edit()->setText(QStringLiteral("geändert"));
    rig.clickCell(1, 8);
    QCOMPARE(rig.edit()->text(), QStringLiteral(" "));
}

void TestImportGrid::draggedRangeIsSelected()
{
    ImportRig rig;
    QVERIFY(loaded(rig));
    QTableView* grid = rig.grid();
    auto centre = [&](int row, int column) {
        return grid->visualRect(grid->model()->index(row, column)).center();
    };

    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, centre(1, 2));
    QTest::mouseMove(grid->viewport(), centre(2, 3));
    QTest::mouseMove(grid->viewport(), centre(3, 4));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, centre(3, 4));

    const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 9);
    const QImage image = grid->viewport()->grab().toImage();
    for (const QModelIndex& index : selected)
        QCOMPARE(Inner(image, grid->visualRect(index)), ui::grid::SelectionColour());
    QCOMPARE(Inner(image, grid->visualRect(grid->model()->index(4, 4))), CellColour());
}

QTEST_MAIN(TestImportGrid)
#include "tst_importgrid.moc"
