#include "ui/history/AthleteListModel.h"

#include "data/monitoring/HistoryJson.h"
#include "data/records/AssessmentInput.h"
#include "data/text/Collation.h"

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

AthleteListModel::AthleteListModel(QObject* parent) : QAbstractTableModel(parent) {}

void AthleteListModel::setAthletes(const QList<data::Athlete>* athletes)
{
    beginResetModel();
    m_athletes = athletes;
    for (std::vector<data::NameSortKey>& keys : m_keys)
        keys.clear();
    endResetModel();
}

const data::NameSortKey& AthleteListModel::sortKey(int row, int column) const
{
    std::vector<data::NameSortKey>& keys = m_keys[column == Surname ? 0 : 1];
    if (keys.empty()) {
        const data::NameCollator collator;
        const int rows = rowCount();
        keys.reserve(static_cast<std::size_t>(rows));
        for (int r = 0; r < rows; ++r) {
            const data::Athlete& a = m_athletes->at(r);
            keys.push_back(collator.sortKey(column == Surname ? a.surname : a.firstName));
        }
    }
    return keys[static_cast<std::size_t>(row)];
}

int AthleteListModel::compare(int rowA, int rowB, int column) const
{
    const data::Athlete* a = athlete(rowA);
    const data::Athlete* b = athlete(rowB);
    if (!a || !b)
        return 0;
    switch (column) {
    case BirthDate:
        return a->birthDate < b->birthDate ? -1 : (b->birthDate < a->birthDate ? 1 : 0);
    case Assessments:
        return static_cast<int>(a->assessments.size() - b->assessments.size());
    case Surname:
    case FirstName:
        return sortKey(rowA, column).compare(sortKey(rowB, column));
    case Sex:
        return static_cast<int>(a->sex) - static_cast<int>(b->sex);
    default:
        return 0;
    }
}

const data::Athlete* AthleteListModel::athlete(int row) const
{
    return m_athletes && row >= 0 && row < m_athletes->size() ? &m_athletes->at(row) : nullptr;
}

int AthleteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_athletes ? 0 : static_cast<int>(m_athletes->size());
}

int AthleteListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant AthleteListModel::data(const QModelIndex& index, int role) const
{
    const data::Athlete* a = index.isValid() ? athlete(index.row()) : nullptr;
    if (!a)
        return {};
    if (role == SearchRole)
        return QString(a->surname + u' ' + a->firstName + u' ' + data::RecordDateText(a->birthDate));
    if (role == Qt::TextAlignmentRole && index.column() == Assessments)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Surname:
        return a->surname;
    case FirstName:
        return a->firstName;
    case BirthDate:
        return data::RecordDateText(a->birthDate);
    case Sex:
        return data::SexName(a->sex);
    case Assessments:
        return static_cast<int>(a->assessments.size());
    default:
        return {};
    }
}

QVariant AthleteListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Surname:
        return u"Name"_s;
    case FirstName:
        return u"Vorname"_s;
    case BirthDate:
        return u"Geburtsdatum"_s;
    case Sex:
        return u"Geschlecht"_s;
    case Assessments:
        return u"Messungen"_s;
    default:
        return {};
    }
}

AthleteSearchModel::AthleteSearchModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void AthleteSearchModel::setSearchText(const QString& text)
{
    m_words = text.split(u' ', Qt::SkipEmptyParts);
    invalidateFilter();
}

bool AthleteSearchModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (const auto* list = qobject_cast<const AthleteListModel*>(sourceModel()))
        return list->compare(left.row(), right.row(), left.column()) < 0;
    return QSortFilterProxyModel::lessThan(left, right);
}

bool AthleteSearchModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_words.isEmpty())
        return true;
    const QString haystack =
        sourceModel()->index(sourceRow, 0, sourceParent).data(AthleteListModel::SearchRole).toString();
    return std::all_of(m_words.cbegin(), m_words.cend(), [&haystack](const QString& word) {
        return haystack.contains(word, Qt::CaseInsensitive);
    });
}

} // namespace tolvanix::ui
