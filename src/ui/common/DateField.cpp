#include "ui/common/DateField.h"

#include "data/records/StoredAssessment.h"
#include "data/text/TypedDateTime.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

// The calendar heads its columns with the short day names of the date
// format ("Mo."), which its narrow columns cut to "…". The stand-alone short
// names ("Mo") fit; the date cells keep the calendar's own painting.
class WeekdayHeadings : public QStyledItemDelegate
{
public:
    WeekdayHeadings(QAbstractItemDelegate* dateCells, QObject* parent)
        : QStyledItemDelegate(parent), m_dateCells(dateCells)
    {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.row() != 0 && m_dateCells) {
            m_dateCells->paint(painter, option, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QLocale locale = option->locale;
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
            if (option->text == locale.dayName(day, QLocale::ShortFormat)) {
                option->text = locale.standaloneDayName(day, QLocale::ShortFormat);
                return;
            }
        }
    }

private:
    QPointer<QAbstractItemDelegate> m_dateCells;
};

} // namespace

DateField::DateField(QWidget* parent) : TypedDateTimeEdit(parent)
{
    setDisplayFormat(u"dd.MM.yyyy"_s);
    // The years an assessment may lie in; a typed date outside them is refused.
    setDateRange(QDate(data::FirstAssessmentYear, 1, 1), QDate(data::LastAssessmentYear, 12, 31));
    setCalendarPopup(true);

    auto* calendar = new QCalendarWidget(this);
    calendar->setLocale(QLocale(QLocale::German, QLocale::Germany));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (auto* days = calendar->findChild<QTableView*>()) {
        days->setLocale(calendar->locale());
        days->setItemDelegate(new WeekdayHeadings(days->itemDelegate(), days));
    }
    setCalendarWidget(calendar);
}

QString DateField::RefusalText(const QString& text)
{
    return u"'%1' ist kein gültiges Datum. Bitte als Tag.Monat.Jahr eingeben, z. B. 15.03.2003"_s.arg(text);
}

std::optional<QDateTime> DateField::readText(const QString& text, const QDateTime& current) const
{
    const std::optional<data::CalendarDate> date =
        data::ParseTypedDate(text.toStdString(), QDate::currentDate().year());
    if (!date)
        return std::nullopt;
    return QDateTime(QDate(date->year, date->month, date->day), current.time());
}

QString DateField::refusalText(const QString& text) const
{
    return RefusalText(text);
}

} // namespace tolvanix::ui
