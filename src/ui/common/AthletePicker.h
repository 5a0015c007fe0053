// Picking an athlete of the record table while typing a name: a list of
// offers below a line edit ("Müller, Jonas · 12.03.2011 · männlich · U15 ·
// Fußball"), chosen with the arrows and Return or a click. The offers follow
// the record table: a record just stored is offered at the next keystroke.
// A name that matches nobody is typed on as in a plain field; Return without
// a chosen offer only closes the list.
#pragma once

#include "data/records/AthleteIndex.h"

#include <QObject>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace tolvanix::data {
class TextTable;
}

namespace tolvanix::ui {

class AthletePicker : public QObject
{
    Q_OBJECT

public:
    // At most this many offers are listed.
    static constexpr int OfferLimit = 50;

    AthletePicker(QLineEdit* edit, const data::TextTable& records, QObject* parent);

    // The athletes as the table holds them now.
    const data::AthleteIndex& index();
    // The offers on show, as listed.
    QStringList offerTexts() const;
    bool offersShown() const;
    // The list is open and an offer is highlighted: Return chooses it.
    bool offerChosen() const;

Q_SIGNALS:
    // An offer was chosen: the athlete's place in index().
    void picked(int athlete);

private:
    void offer(const QString& typed);
    void choose(const QModelIndex& index);
    void tableChanged();
    void rowsChanged(int first, int last);

    QLineEdit* m_edit;
    const data::TextTable& m_records;
    QCompleter* m_completer;
    QStandardItemModel* m_offers;
    data::AthleteIndex m_index;
    bool m_stale = true;
    int m_indexedLast = 0; // the last record row the index has read
    int m_appendedFirst = 0;
    int m_appendedLast = -1; // records stored behind it since, not read yet
};

} // namespace tolvanix::ui
