// The main window's entries and results as they stand on screen. The
// evaluation run stores them as one record; the printout sheet shows them.
#pragma once

#include "data/records/StoredAssessment.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

namespace Ui {
class MainWindow;
}

namespace tolvanix::ui {

// The controls' texts: the stored record's 18 (dates "dd.MM.yyyy", time
// "HH:mm", the remark's line breaks as "\n", measurements as typed, results as
// the result fields show them) and the class description.
struct MainWindowTexts : data::RecordTexts
{
    QString maturityDescription; // LabelReifeText
};

QString DateText(const QDate& date); // 13.05.2016
QString TimeText(const QTime& time); // 09:05

MainWindowTexts ReadMainWindowTexts(const Ui::MainWindow& ui);

} // namespace tolvanix::ui
