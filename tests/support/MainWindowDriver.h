// A real main window over a record database in a temporary folder, driven
// through its controls as the user would, with the message boxes answered by
// Dialogs' test mode. The main window's, printout's and storing tests use it.
#pragma once

#include "data/records/RecordDatabase.h"
#include "data/records/RecordTable.h"
#include "ui/common/Dialogs.h"
#include "ui/mainform/MainWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

struct Entry
{
    QString name = u"Muster"_s;
    QString firstName = u"Max"_s;
    QString sport = u"Handball"_s;
    QString bodyMass = u"50,0"_s;
    QString sittingHeight = u"80,0"_s;
    QString standingHeight = u"160,0"_s;
    int sex = 0; // 0 "männlich", 1 "weiblich"
    QDate birthDate = QDate(2003, 3, 15);
    QDateTime testDate = QDateTime(QDate(2016, 3, 15), QTime(10, 30));
    QTime testTime = QTime(9, 5);
};

class MainWindowDriver
{
public:
    // folder: where the record database lives; empty for a fresh temporary one.
    explicit MainWindowDriver(const QString& folder = QString())
    {
        tolvanix::ui::Dialogs::setTestMode(true);
        tolvanix::ui::Dialogs::clear();
        m_folder = folder.isEmpty() ? m_temporary.path() : folder;
        m_database = std::make_unique<tolvanix::data::RecordDatabase>(m_folder, m_table);
        window = std::make_unique<tolvanix::ui::MainWindow>(*m_database);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("main window not exposed");
    }

    template <typename T = QWidget> T* control(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }
    QLineEdit* edit(const QString& name) const { return control<QLineEdit>(name); }
    QLabel* label(const QString& name) const { return control<QLabel>(name); }
    QAction* action(const QString& name) const { return control<QAction>(name); }
    QDateTimeEdit* picker(const QString& name) const { return control<QDateTimeEdit>(name); }
    QPlainTextEdit* remark() const { return control<QPlainTextEdit>(u"MemoAnmerkung"_s); }
    void click(const QString& buttonName) const { control<QPushButton>(buttonName)->click(); }
    bool shown(const QString& name) const { return control(name)->isVisibleTo(window.get()); }

    void open() const { action(u"ffnen1"_s)->trigger(); }

    void fill(const Entry& entry) const
    {
        edit(u"editName"_s)->setText(entry.name);
        edit(u"editVorname"_s)->setText(entry.firstName);
        edit(u"EditSport"_s)->setText(entry.sport);
        edit(u"EditMasse"_s)->setText(entry.bodyMass);
        edit(u"EditHoSi"_s)->setText(entry.sittingHeight);
        edit(u"EditHoSt"_s)->setText(entry.standingHeight);
        control<QComboBox>(u"CBoxGeschlecht"_s)->setCurrentIndex(entry.sex);
        picker(u"DateTimePickerGeb"_s)->setDate(entry.birthDate);
        picker(u"DateTimePickerDate"_s)->setDateTime(entry.testDate);
        picker(u"DateTimePickerTime"_s)->setTime(entry.testTime);
    }

    // Sets a control by its object name: text boxes, labels and the remark
    // take the text, lists the entry, the time picker "h:mm", the date
    // pickers "dd.MM.yyyy".
    void set(const QString& name, const QString& value) const
    {
        QObject* found = control<QObject>(name);
        if (auto* edit = qobject_cast<QLineEdit*>(found))
            edit->setText(value);
        else if (auto* label = qobject_cast<QLabel*>(found))
            label->setText(value);
        else if (auto* memo = qobject_cast<QPlainTextEdit*>(found))
            memo->setPlainText(value);
        else if (auto* combo = qobject_cast<QComboBox*>(found))
            combo->setCurrentIndex(combo->findText(value));
        else if (name == u"DateTimePickerTime"_s)
            picker(name)->setTime(QTime::fromString(value, u"h:mm"));
        else if (auto* date = qobject_cast<QDateTimeEdit*>(found))
            date->setDate(QDate::fromString(value, u"dd.MM.yyyy"));
        else
            qFatal("cannot set control %s", qPrintable(name));
    }

    // "name=value" items, split at the first "=".
    void set(const QStringList& settings) const
    {
        for (const QString& setting : settings) {
            const qsizetype equals = setting.indexOf(u'=');
            set(setting.left(equals), setting.mid(equals + 1));
        }
    }

    // The boy of the worked example, evaluated and not stored.
    void enterEvaluatedBoy() const
    {
        Entry boy;
        boy.sport = u"Judo"_s;
        boy.testDate = QDateTime(QDate(2016, 3, 15), QTime(0, 0));
        boy.testTime = QTime(14, 30);
        fill(boy);
        evaluate({tolvanix::ui::BoxAnswer::No});
    }
    static QString boyExplanation()
    {
        return u"Der biologische Reifegrad des Sportlers ist durchschnittlich. Die entwicklungsabhängigen "
               u"Körperbaumerkmale des Sportlers entsprechen Gleichaltrigen."_s;
    }
    // The texts the printout and the storing read.
    tolvanix::ui::MainWindowTexts texts() const { return window->displayedTexts(); }

    // Presses "Auswertung" with the boxes' answers queued in order.
    void evaluate(const QList<tolvanix::ui::BoxAnswer>& answers = {}) const
    {
        for (tolvanix::ui::BoxAnswer answer : answers)
            tolvanix::ui::Dialogs::setNextAnswer(answer);
        click(u"BtAuswertung"_s);
    }

    QStringList boxTexts() const
    {
        QStringList texts;
        for (const tolvanix::ui::ShownBox& box : tolvanix::ui::Dialogs::shownBoxes())
            texts.append(box.text);
        return texts;
    }

    QString folder() const { return m_folder; }
    QString databasePath() const { return m_database->filePath(); }
    tolvanix::data::RecordTable& table() { return m_table; }
    tolvanix::data::RecordDatabase& database() { return *m_database; }

private:
    QTemporaryDir m_temporary;
    QString m_folder;
    tolvanix::data::RecordTable m_table;
    std::unique_ptr<tolvanix::data::RecordDatabase> m_database;

public:
    std::unique_ptr<tolvanix::ui::MainWindow> window;
};
