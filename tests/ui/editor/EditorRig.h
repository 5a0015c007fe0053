// A database editor on a real record file in a temporary folder, for the
// editor's tests.
#pragma once

#include "GridDriving.h"
#include "TestFiles.h"
#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "ui/editor/DatabaseEditorWindow.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace tolvanix::test {

inline QString EditorFixture(const QString& name)
{
    return QStringLiteral(TOLVANIX_FIXTURES_DIR "/editor/") + name;
}

// The lines of a file written with CR LF after every line.
inline QList<QByteArray> SplitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    return lines;
}

// Windows-1252 bytes of a text that stays within Latin-1.
inline QByteArray Bytes(const QString& text)
{
    return text.toLatin1();
}

class EditorRig
{
public:
    // `fixture` empty: no database file at all.
    explicit EditorRig(const QString& fixture)
    {
        if (!fixture.isEmpty())
            CopyWritable(EditorFixture(fixture), filePath());
        database = std::make_unique<data::RecordDatabase>(dir.path(), table);
        editor = std::make_unique<ui::DatabaseEditorWindow>(table, *database);
    }

    QString filePath() const { return QDir(dir.path()).filePath(data::RecordDatabase::fileName()); }
    QByteArray bytes() const { return ReadBytes(filePath()); }
    QList<QByteArray> lines() const { return SplitLines(bytes()); }

    QTableView* grid() const { return editor->SGbearbeiten(); }
    QLineEdit* edit() const { return editor->Edit1(); }
    QPushButton* button(const char* name) const
    {
        return editor->findChild<QPushButton*>(QLatin1String(name));
    }

    bool show()
    {
        editor->show();
        if (!QTest::qWaitForWindowExposed(editor.get()))
            return false;
        settle();
        return true;
    }

    // Lets pending layout and painting run, as the event loop does between
    // user actions; painting the header row sizes the columns to their content.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            grid()->horizontalHeader()->viewport()->grab();
        }
    }

    void clickCell(int row, int column) { ClickCell(grid(), row, column); }
    QPoint currentCell() const { return CurrentCell(grid()); }

    QImage gridImage() const { return grid()->viewport()->grab().toImage(); }

    QTemporaryDir dir;
    data::RecordTable table;
    std::unique_ptr<data::RecordDatabase> database;
    std::unique_ptr<ui::DatabaseEditorWindow> editor;
};

} // namespace tolvanix::test
