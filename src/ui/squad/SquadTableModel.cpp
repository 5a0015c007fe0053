#include "ui/squad/SquadTableModel.h"

#include "data/monitoring/SquadTexts.h"
#include "data/text/Collation.h"
#include "ui/common/Appearance.h"

#include <QColor>
#include <algorithm>
#include <optional>

namespace tolvanix::ui {

using data::SquadColumn;
using data::SquadMember;

namespace {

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

const QString& TextOf(SquadColumn column, const SquadMember& m)
{
    return column == SquadColumn::Surname ? m.surname : m.firstName;
}

bool IsNameColumn(SquadColumn column)
{
    return column == SquadColumn::Surname || column == SquadColumn::FirstName;
}

int CompareBy(SquadColumn column, const SquadMember& a, const SquadMember& b)
{
    const engine::AssessmentResult& ra = a.latest.result;
    const engine::AssessmentResult& rb = b.latest.result;
    switch (column) {
    case SquadColumn::Surname:
    case SquadColumn::FirstName:
        return 0; // sorted on their keys
    case SquadColumn::Squad:
        return data::CompareSquadNames(a.latest.squad, b.latest.squad);
    case SquadColumn::Age:
        return Compare(ra.AgeYears, rb.AgeYears);
    case SquadColumn::TestDate:
        return Compare(a.latest.testDate, b.latest.testDate);
    case SquadColumn::PercentOfAdultHeight:
        return Compare(ra.PercentOfAdultHeight, rb.PercentOfAdultHeight);
    case SquadColumn::AdultHeight:
        return Compare(ra.AdultHeight, rb.AdultHeight);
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
    case SquadColumn::ObservedPhv:
        // Observed ages first, in order; then the statuses by their order.
        if (const int c = Compare(a.growthCurve.Status, b.growthCurve.Status))
            return c;
        return CompareOptional(a.growthCurve.AgeAtPhv, b.growthCurve.AgeAtPhv);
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
    m_members.assign(members.cbegin(), members.cend());
    m_rows.resize(m_members.size());
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        m_rows[i] = static_cast<int>(i);
    for (std::vector<data::NameSortKey>& keys : m_keys)
        keys.clear();
    sortRows();
    endResetModel();
}

const SquadMember* SquadTableModel::member(int row) const
{
    return row >= 0 && row < static_cast<int>(m_rows.size())
               ? m_members[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)])]
               : nullptr;
}

int SquadTableModel::rowOf(const SquadMember* member) const
{
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_members[static_cast<std::size_t>(m_rows[row])] == member)
            return static_cast<int>(row);
    }
    return -1;
}

QList<const SquadMember*> SquadTableModel::members() const
{
    QList<const SquadMember*> shown;
    shown.reserve(static_cast<qsizetype>(m_rows.size()));
    for (const int i : m_rows)
        shown.append(m_members[static_cast<std::size_t>(i)]);
    return shown;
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
        return data::IsMarkedCell(*m, column) ? QVariant(MarkedCellColour()) : QVariant();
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
    QList<int> held; // the members of those rows
    for (const QModelIndex& index : before)
        held.append(m_rows[static_cast<std::size_t>(index.row())]);
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows();
    // Selections and the current cell follow their athletes.
    std::vector<int> rowOf(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        rowOf[static_cast<std::size_t>(m_rows[row])] = static_cast<int>(row);
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf[static_cast<std::size_t>(held[i])], before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Stable: rows of equal keys keep the order they had.
void SquadTableModel::sortRows()
{
    if (m_sortColumn < 0)
        return;
    const auto column = static_cast<SquadColumn>(m_sortColumn);
    const int sign = m_sortOrder == Qt::AscendingOrder ? 1 : -1;
    const auto& members = m_members;
    if (!IsNameColumn(column)) {
        std::stable_sort(m_rows.begin(), m_rows.end(), [&members, column, sign](int a, int b) {
            return sign * CompareBy(column, *members[std::size_t(a)], *members[std::size_t(b)]) < 0;
        });
        return;
    }
    const std::vector<data::NameSortKey>& keys = sortKeys(column);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&keys, sign](int a, int b) {
        return sign * keys[std::size_t(a)].compare(keys[std::size_t(b)]) < 0;
    });
}

// Made once per column and set of members, for every later sort.
const std::vector<data::NameSortKey>& SquadTableModel::sortKeys(SquadColumn column)
{
    std::vector<data::NameSortKey>& keys = m_keys[column == SquadColumn::Surname ? 0 : 1];
    if (keys.size() != m_members.size()) {
        const data::NameCollator collator;
        keys.clear();
        keys.reserve(m_members.size());
        for (const SquadMember* m : m_members)
            keys.push_back(collator.sortKey(TextOf(column, *m)));
    }
    return keys;
}

} // namespace tolvanix::ui
