#include "data/text/TextTable.h"

#include "data/text/TextCodec.h"

#include <algorithm>

namespace tolvanix::data {

namespace {

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

TextTable::TextTable(int rows, QObject* parent) : QObject(parent), m_rows(std::max(rows, 2)) {}

TextTable::~TextTable() = default;

QString TextTable::cell(int row, int column) const
{
    return CellText(cellUtf8(row, column));
}

QStringList TextTable::row(int row) const
{
    QStringList cells;
    cells.reserve(ColumnCount);
    std::string_view views[ColumnCount];
    if (validRow(row))
        m_rows.cells(row, views);
    for (const std::string_view& v : views)
        cells.append(CellText(v));
    return cells;
}

std::string_view TextTable::cellUtf8(int row, int column) const
{
    if (!validRow(row) || column < 0 || column >= ColumnCount)
        return {};
    return m_rows.cell(row, column);
}

void TextTable::setCell(int row, int column, const QString& text)
{
    if (!validRow(row) || column < 0 || column >= ColumnCount)
        return;
    const QByteArray utf8 = text.toUtf8();
    std::string_view cells[ColumnCount];
    m_rows.cells(row, cells);
    cells[column] = View(utf8);
    m_rows.setRowCells(row, cells);
    Q_EMIT cellChanged(row, column);
}

void TextTable::setRow(int row, const QStringList& texts)
{
    if (!validRow(row))
        return;
    QByteArray utf8[ColumnCount];
    std::string_view cells[ColumnCount];
    for (int c = 0; c < ColumnCount && c < texts.size(); ++c) {
        utf8[c] = texts[c].toUtf8();
        cells[c] = View(utf8[c]);
    }
    m_rows.setRowCells(row, cells);
    Q_EMIT rowsChanged(row, row);
}

void TextTable::setRowCount(int rows)
{
    rows = std::max(rows, 2);
    const int old = m_rows.size();
    if (rows > old) {
        Q_EMIT rowsAboutToBeInserted(old, rows - 1);
        m_rows.insertEmpty(old, rows - old);
        Q_EMIT rowsInserted(old, rows - 1);
    } else if (rows < old) {
        Q_EMIT rowsAboutToBeRemoved(rows, old - 1);
        m_rows.erase(rows, old - rows);
        Q_EMIT rowsRemoved(rows, old - 1);
    }
}

void TextTable::appendRow()
{
    setRowCount(m_rows.size() + 1);
}

void TextTable::deleteRow(int row)
{
    if (!validRow(row))
        return;
    Q_EMIT rowsAboutToBeRemoved(row, row);
    m_rows.erase(row, 1);
    Q_EMIT rowsRemoved(row, row);
    if (m_rows.size() < 2)
        setRowCount(2);
}

void TextTable::clearRecords()
{
    Q_EMIT aboutToReset();
    m_rows.resize(1);
    m_rows.resize(2);
    Q_EMIT resetDone();
}

void TextTable::assign(QList<QStringList> rows)
{
    detail::TextRows fresh(std::max<int>(static_cast<int>(rows.size()), 2));
    detail::RowBuilder builder;
    for (int r = 0; r < rows.size(); ++r) {
        builder.clear();
        std::uint8_t flags = 0;
        for (int c = 0; c < ColumnCount; ++c) {
            const QByteArray utf8 = c < rows[r].size() ? rows[r][c].toUtf8() : QByteArray();
            builder.addCell(View(utf8));
            flags |= detail::Windows1252Flag(View(utf8));
        }
        fresh.setRow(r, builder.text(), flags);
    }
    replaceRows(std::move(fresh));
}

void TextTable::replaceRows(detail::TextRows&& rows)
{
    Q_EMIT aboutToReset();
    m_rows = std::move(rows);
    if (m_rows.size() < 2)
        m_rows.resize(2);
    Q_EMIT resetDone();
}

detail::TextRows TextTable::takeRows()
{
    detail::TextRows taken(2);
    Q_EMIT aboutToReset();
    taken.swap(m_rows);
    Q_EMIT resetDone();
    return taken;
}

void TextTable::setRowQuietly(int row, std::string_view joinedText, std::uint8_t flags)
{
    if (validRow(row))
        m_rows.setRow(row, joinedText, flags);
}

void TextTable::setRowQuietly(int row, const detail::RowBuilder& builder)
{
    setRowQuietly(row, builder.text(), builder.flags());
}

void TextTable::setRowTailQuietly(int row, std::size_t keep, std::string_view tail, std::uint8_t flags)
{
    if (validRow(row))
        m_rows.setTail(row, keep, tail, flags);
}

void TextTable::notifyRowsChanged(int first, int last)
{
    if (first <= last)
        Q_EMIT rowsChanged(first, last);
}

} // namespace tolvanix::data
