#include "ui/common/AthletePicker.h"

#include "data/text/TextTable.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontMetrics>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>

namespace tolvanix::ui {

namespace {

constexpr int AthleteRole = Qt::UserRole + 1;

} // namespace

AthletePicker::AthletePicker(QLineEdit* edit, const data::TextTable& records, QObject* parent)
    : QObject(parent), m_edit(edit), m_records(records), m_completer(new QCompleter(this)),
      m_offers(new QStandardItemModel(this))
{
    // The offers are found here, not by the completer's prefix; it only shows them.
    m_completer->setModel(m_offers);
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setWidget(edit);
    m_completer->setMaxVisibleItems(10);
    connect(edit, &QLineEdit::textEdited, this, &AthletePicker::offer);
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this, &AthletePicker::choose);

    // A stored record is a row written behind the others; anything else means reading anew.
    connect(&records, &data::TextTable::rowsChanged, this, &AthletePicker::rowsChanged);
    connect(&records, &data::TextTable::resetDone, this, &AthletePicker::tableChanged);
    connect(&records, &data::TextTable::rowsRemoved, this, &AthletePicker::tableChanged);
    // The header row is no record (the editor writes its own texts there).
    connect(&records, &data::TextTable::cellChanged, this, [this](int row) {
        if (row > 0)
            tableChanged();
    });
}

void AthletePicker::tableChanged()
{
    m_stale = true;
}

void AthletePicker::rowsChanged(int first, int last)
{
    // Rows behind those read, before the new-record row: records just stored.
    if (m_stale || first <= m_indexedLast || last >= m_records.rowCount() - 1) {
        m_stale = true;
        return;
    }
    if (m_appendedLast < m_appendedFirst)
        m_appendedFirst = first;
    m_appendedLast = std::max(m_appendedLast, last);
}

const data::AthleteIndex& AthletePicker::index()
{
    if (m_stale) {
        m_index.rebuild(m_records);
        m_indexedLast = m_records.rowCount() - 2;
        m_stale = false;
    } else if (m_appendedLast >= m_appendedFirst) {
        m_index.addRows(m_records, m_appendedFirst, m_appendedLast);
        m_indexedLast = m_appendedLast;
    }
    m_appendedFirst = 0;
    m_appendedLast = -1;
    return m_index;
}

void AthletePicker::offer(const QString& typed)
{
    const data::AthleteIndex& athletes = index();
    const QList<int> found = athletes.offers(typed, OfferLimit);
    m_offers->clear();
    if (found.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    int widest = 0;
    const QFontMetrics metrics(m_completer->popup()->font());
    for (const int athlete : found) {
        auto* item = new QStandardItem(athletes.athlete(athlete).offerText());
        item->setData(athlete, AthleteRole);
        item->setEditable(false);
        widest = std::max(widest, metrics.horizontalAdvance(item->text()));
        m_offers->appendRow(item);
    }
    // As wide as the offers, never narrower than the field.
    const int width =
        std::max(m_edit->width(), widest + m_completer->popup()->verticalScrollBar()->sizeHint().width() +
                                      2 * m_completer->popup()->frameWidth() + 12);
    m_completer->complete(QRect(0, 0, width, m_edit->height()));
    // Nothing is chosen until the user moves to an offer.
    m_completer->popup()->setCurrentIndex(QModelIndex());
}

void AthletePicker::choose(const QModelIndex& index)
{
    const QVariant athlete = index.data(AthleteRole);
    if (athlete.isValid())
        Q_EMIT picked(athlete.toInt());
}

QStringList AthletePicker::offerTexts() const
{
    QStringList texts;
    for (int r = 0; r < m_offers->rowCount(); ++r)
        texts.append(m_offers->item(r)->text());
    return texts;
}

bool AthletePicker::offersShown() const
{
    return m_completer->popup()->isVisible();
}

bool AthletePicker::offerChosen() const
{
    return offersShown() && m_completer->popup()->currentIndex().isValid();
}

} // namespace tolvanix::ui
