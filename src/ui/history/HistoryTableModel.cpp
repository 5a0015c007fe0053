#include "ui/history/HistoryTableModel.h"

#include "data/monitoring/HistoryTexts.h"
#include "ui/common/Appearance.h"

#include <QBrush>
#include <QColor>

namespace tolvanix::ui {

namespace {

data::HistoryColumn Column(int section)
{
    return static_cast<data::HistoryColumn>(section);
}

} // namespace

HistoryTableModel::HistoryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void HistoryTableModel::setAthlete(const std::optional<data::Athlete>& athlete)
{
    beginResetModel();
    m_athlete = athlete;
    endResetModel();
}

int HistoryTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !m_athlete ? 0 : static_cast<int>(m_athlete->assessments.size());
}

int HistoryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : data::HistoryColumnCount;
}

QVariant HistoryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_athlete || index.row() >= rowCount())
        return {};
    const data::HistoryAssessment& a = m_athlete->assessments.at(index.row());
    const data::HistoryColumn column = Column(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return data::HistoryCellText(a, column);
    case Qt::TextAlignmentRole:
        return data::IsNumberColumn(column) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                            : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return data::IsMarkedCell(a, column) ? QVariant(QBrush(MarkedCellColour())) : QVariant();
    case Qt::ToolTipRole:
        if (a.growth && column >= data::HistoryColumn::HeightVelocity &&
            column <= data::HistoryColumn::GrowthRate)
            return QStringLiteral("gegenüber der Messung %1 Tage vorher (Zeile %2)")
                .arg(a.growth->days)
                .arg(a.growth->fromLine);
        return QStringLiteral("Zeile %1 der Datenbank").arg(a.line);
    default:
        return {};
    }
}

QVariant HistoryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= data::HistoryColumnCount)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    // Short headers on two lines keep the table narrow; the full one as tip.
    if (role == Qt::DisplayRole)
        return data::HistoryColumnShortHeader(Column(section));
    if (role == Qt::ToolTipRole)
        return data::HistoryColumnHeader(Column(section));
    return {};
}

} // namespace tolvanix::ui
