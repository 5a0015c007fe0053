#include "ui/squad/SquadTableModel.h"

#include "data/SquadTexts.h"

#include <QColor>
#include <algorithm>
#include <optional>

namespace tolvanix::ui {

using data::SquadColumn;
using data::SquadMember;

namespace {

const QColor kMarked(255, 226, 170);

// Negative, zero or positive as a comes before, with or after b.
template <typename T> int Compare(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// A missing value comes before every value.
template <typename T> int CompareOptional(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a.has_value() != b.has_value())
        return a.has_value() ? 1 : -1;
    return a ? Compare(*a, *b) : 0;
}

std::optional<double> HeightVelocity(const SquadMember& m)
{
    return m.latest.growth ? std::optional(m.latest.growth->velocities.StandingHeight) : std::nullopt;
}

std::optional<engine::GrowthRate> Rate(const SquadMember& m)
{
    return m.latest.growth ? std::optional(m.latest.growth->rate) : std::nullopt;
}

int CompareText(const QString& a, const QString& b)
{
    if (const int c = QString::compare(a, b, Qt::CaseInsensitive))
        return c;
    return QString::compare(a, b);
}

int CompareBy(SquadColumn column, const SquadMember& a, const SquadMember& b)
{
    const engine::AssessmentResult& ra = a.latest.result;
    const engine::AssessmentResult& rb = b.latest.result;
    switch (column) {
    case SquadColumn::Surname:
        return CompareText(a.surname, b.surname);
    case SquadColumn::FirstName:
        return CompareText(a.firstName, b.firstName);
    case SquadColumn::Squad:
        // The squad without a name last, as in the squad list.
        if (a.latest.squad.isEmpty() != b.latest.squad.isEmpty())
            return a.latest.squad.isEmpty() ? 1 : -1;
        return CompareText(a.latest.squad, b.latest.squad);
    case SquadColumn::Age:
        return Compare(ra.AgeYears, rb.AgeYears);
    case SquadColumn::TestDate:
        return Compare(a.latest.testDate, b.latest.testDate);
    case SquadColumn::PercentOfAdultHeight:
        return Compare(ra.PercentOfAdultHeight, rb.PercentOfAdultHeight);
    case SquadColumn::Band:
        return Compare(a.latest.band, b.latest.band);
    case SquadColumn::PhvPhase:
        return Compare(a.latest.phvPhase, b.latest.phvPhase);
    case SquadColumn::HeightVelocity:
        return CompareOptional(HeightVelocity(a), HeightVelocity(b));
    case SquadColumn::GrowthRate:
        return CompareOptional(Rate(a), Rate(b));
    case SquadColumn::AgeAtPhv:
        return Compare(ra.AgeAtPhv, rb.AgeAtPhv);
    case SquadColumn::MooreAgeAtPhv:
        return Compare(a.latest.moore.AgeAtPhv, b.latest.moore.AgeAtPhv);
    case SquadColumn::MethodsDisagree:
        return Compare(a.latest.methodsDisagree, b.latest.methodsDisagree);
    case SquadColumn::MaturityClass:
        return Compare(ra.MaturityClass, rb.MaturityClass);
    }
    return 0;
}

} // namespace

SquadTableModel::SquadTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SquadTableModel::setMembers(const QList<const SquadMember*>& members)
{
    beginResetModel();
    m_rows.assign(members.cbegin(), members.cend());
    sortRows();
    endResetModel();
}

const SquadMember* SquadTableModel::member(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(row)]
                                                             : nullptr;
}

QList<const SquadMember*> SquadTableModel::members() const
{
    return QList<const SquadMember*>(m_rows.cbegin(), m_rows.cend());
}

int SquadTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int SquadTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : data::SquadColumnCount;
}

QVariant SquadTableModel::data(const QModelIndex& index, int role) const
{
    const SquadMember* m = index.isValid() ? member(index.row()) : nullptr;
    if (!m || index.column() >= data::SquadColumnCount)
        return {};
    const auto column = static_cast<SquadColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return data::SquadCellText(*m, column);
    case Qt::TextAlignmentRole:
        return int((data::IsNumberColumn(column) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return data::IsMarkedCell(*m, column) ? QVariant(kMarked) : QVariant();
    case Qt::ToolTipRole: {
        const QString mark = data::MarkText(*m, column);
        return mark.isEmpty() ? QVariant() : QVariant(mark);
    }
    default:
        return {};
    }
}

QVariant SquadTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= data::SquadColumnCount)
        return {};
    const auto column = static_cast<SquadColumn>(section);
    if (role == Qt::DisplayRole)
        return data::SquadColumnShortHeader(column);
    if (role == Qt::ToolTipRole)
        return data::SquadColumnHeader(column);
    return {};
}

void SquadTableModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= data::SquadColumnCount)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<const SquadMember*> held;
    for (const QModelIndex& index : before)
        held.append(member(index.row()));
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows();
    // Selections and the current cell follow their athletes.
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto found = std::find(m_rows.cbegin(), m_rows.cend(), held[i]);
        after.append(found == m_rows.cend()
                         ? QModelIndex()
                         : index(static_cast<int>(found - m_rows.cbegin()), before[i].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SquadTableModel::sortRows()
{
    if (m_sortColumn < 0)
        return;
    const auto column = static_cast<SquadColumn>(m_sortColumn);
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_rows.begin(), m_rows.end(), [column](const SquadMember* a, const SquadMember* b) {
            return CompareBy(column, *a, *b) < 0;
        });
    else
        std::stable_sort(m_rows.begin(), m_rows.end(), [column](const SquadMember* a, const SquadMember* b) {
            return CompareBy(column, *a, *b) > 0;
        });
}

} // namespace tolvanix::ui
