// A stand-in for the main window: the controls the printout reads, with the
// object names and widget types of the real window, at its start-up defaults.
#pragma once

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QWidget>

using namespace Qt::StringLiterals;

class StandInMainWindow : public QWidget
{
public:
    StandInMainWindow()
    {
        for (const QString& name :
             {u"editName"_s, u"editVorname"_s, u"EditSport"_s, u"EditMasse"_s, u"EditHoSi"_s, u"EditHoSt"_s,
              u"EditWaSchub"_s, u"EditGeschEH"_s, u"EditProzEH"_s, u"EditWaReserve"_s})
            named(new QLineEdit(this), name);
        auto* sex = named(new QComboBox(this), u"CBoxGeschlecht"_s);
        sex->addItems({u"männlich"_s, u"weiblich"_s});
        auto* squad = named(new QComboBox(this), u"CBoxKader"_s);
        squad->addItems({u"ohne"_s, u"A"_s, u"B"_s, u"C"_s, u"D/C"_s, u"D"_s});
        named(new QDateTimeEdit(QDate::currentDate(), this), u"DateTimePickerDate"_s);
        named(new QTimeEdit(QTime::currentTime(), this), u"DateTimePickerTime"_s);
        named(new QDateTimeEdit(QDate(2001, 1, 1), this), u"DateTimePickerGeb"_s);
        named(new QPlainTextEdit(this), u"MemoAnmerkung"_s);
        for (const QString& name : {u"LabelBMI2"_s, u"LabelReife"_s, u"LabelReifeText"_s})
            named(new QLabel(this), name);
    }

    // Sets a control by its object name: text boxes, labels and the remark
    // take the text, lists the entry, pickers "dd.MM.yyyy" or "h:mm".
    void set(const QString& name, const QString& value)
    {
        QObject* control = findChild<QObject*>(name);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->setText(value);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(value);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->setPlainText(value);
        else if (auto* combo = qobject_cast<QComboBox*>(control))
            combo->setCurrentIndex(combo->findText(value));
        else if (auto* time = qobject_cast<QTimeEdit*>(control))
            time->setTime(QTime::fromString(value, u"h:mm"));
        else if (auto* date = qobject_cast<QDateTimeEdit*>(control))
            date->setDate(QDate::fromString(value, u"dd.MM.yyyy"));
        else
            qFatal("stand-in main window has no control %s", qPrintable(name));
    }

    // "name=value" items, split at the first "=".
    void set(const QStringList& settings)
    {
        for (const QString& setting : settings) {
            const qsizetype equals = setting.indexOf(u'=');
            set(setting.left(equals), setting.mid(equals + 1));
        }
    }

    // The boy of the worked example after a complete evaluation.
    static QString boyExplanation()
    {
        return u"Der biologische Reifegrad des Sportlers ist durchschnittlich. Die entwicklungsabhängigen "
               u"Körperbaumerkmale des Sportlers entsprechen Gleichaltrigen."_s;
    }

    void enterEvaluatedBoy()
    {
        set({u"editName=Muster"_s, u"editVorname=Max"_s, u"EditSport=Judo"_s, u"CBoxGeschlecht=männlich"_s,
             u"CBoxKader=ohne"_s, u"DateTimePickerGeb=15.03.2003"_s, u"DateTimePickerDate=15.03.2016"_s,
             u"DateTimePickerTime=14:30"_s, u"EditMasse=50,0"_s, u"EditHoSi=80,0"_s, u"EditHoSt=160,0"_s,
             u"LabelBMI2=  19,53"_s, u"EditWaSchub=  14,02"_s, u"EditGeschEH= 185,63"_s,
             u"EditProzEH=  86,19"_s, u"EditWaReserve=  25,63"_s,
             u"LabelReife=durchschnittlich entwickelt"_s});
        set(u"LabelReifeText"_s, boyExplanation());
    }

private:
    template <typename W> static W* named(W* widget, const QString& name)
    {
        widget->setObjectName(name);
        return widget;
    }
};
