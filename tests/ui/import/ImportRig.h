// An import window on real files in a temporary folder, for the import
// window's tests. File dialogs and message boxes are answered through the
// Dialogs test mode.
#pragma once

#include "DialogsTestCase.h"
#include "GridDriving.h"
#include "TestFiles.h"
#include "ui/common/Dialogs.h"
#include "ui/import/ImportWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace tolvanix::test {

inline QString ImportWindowFixture(const QString& name)
{
    return QStringLiteral(TOLVANIX_FIXTURES_DIR "/importwindow/") + name;
}

class ImportRig
{
public:
    ImportRig() : window(std::make_unique<ui::ImportWindow>()) {}

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }

    // A copy of a fixture in the temporary folder; its path.
    QString copyFixture(const QString& fixture, const QString& as = {})
    {
        const QString target = path(as.isEmpty() ? fixture : as);
        CopyWritable(ImportWindowFixture(fixture), target);
        return target;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString target = path(name);
        QFile file(target);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
        return target;
    }

    // Shows the window; its open dialogs take `fileNames` in turn (an empty
    // name cancels, and so does a dialog that finds no name left).
    bool show(const QStringList& fileNames)
    {
        for (const QString& name : fileNames)
            ui::Dialogs::setNextFileName(name);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        QCoreApplication::processEvents();
        return true;
    }

    // Hides the window if needed and shows it with a copy of the fixture.
    bool load(const QString& fixture)
    {
        window->hide();
        return show({copyFixture(fixture)});
    }

    QTableView* grid() const { return window->SGImport(); }
    QLineEdit* edit() const { return window->Edit3(); }
    data::ImportTable& table() const { return window->importTable(); }

    // (column, row), as the grid counts.
    QPoint currentCell() const { return CurrentCell(grid()); }
    void clickCell(int row, int column) const { ClickCell(grid(), row, column); }

    void click(QPushButton* button) const { QTest::mouseClick(button, Qt::LeftButton); }

    QList<QStringList> rows() const
    {
        QList<QStringList> all;
        for (int row = 0; row < table().rowCount(); ++row)
            all.append(table().row(row));
        return all;
    }

    QTemporaryDir dir;
    std::unique_ptr<ui::ImportWindow> window;
};

} // namespace tolvanix::test
