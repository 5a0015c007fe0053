#include "ui/history/AthleteListModel.h"

#include "data/AssessmentInput.h"
#include "data/HistoryJson.h"

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

AthleteListModel::AthleteListModel(QObject* parent) : QAbstractTableModel(parent) {}

void AthleteListModel::setAthletes(const QList<data::Athlete>* athletes)
{
    beginResetModel();
    m_athletes = athletes;
    endResetModel();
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
    if (role == SortRole) {
        switch (index.column()) {
        case BirthDate:
            return a->birthDate;
        case Assessments:
            return static_cast<int>(a->assessments.size());
        default:
            return data(index, Qt::DisplayRole).toString().toCaseFolded();
        }
    }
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

AthleteSearchModel::AthleteSearchModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(AthleteListModel::SortRole);
}

void AthleteSearchModel::setSearchText(const QString& text)
{
    m_words = text.split(u' ', Qt::SkipEmptyParts);
    invalidateFilter();
}

bool AthleteSearchModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QString haystack =
        sourceModel()->index(sourceRow, 0, sourceParent).data(AthleteListModel::SearchRole).toString();
    return std::all_of(m_words.cbegin(), m_words.cend(), [&haystack](const QString& word) {
        return haystack.contains(word, Qt::CaseInsensitive);
    });
}

} // namespace tolvanix::ui
