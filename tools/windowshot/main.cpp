// tolvanix-windowshot <folder> [<width>x<height>]
// Renders the main window in its start, entry and result states, and after
// "Bildschirm anpassen", then each secondary window, to PNG files in <folder>. Unless QT_QPA_PLATFORM
// says otherwise it runs on the offscreen platform with one screen of the
// given size (1920x1080 when none is given), so no display is needed. The
// record database is a temporary one; nothing is stored.
#include "ui/AppWindows.h"
#include "ui/common/Application.h"
#include "ui/common/Dialogs.h"
#include "ui/mainform/MainWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextStream>

using namespace Qt::StringLiterals;
using namespace tolvanix::ui;

namespace {

template <typename T> T* Control(QWidget& window, const QString& name)
{
    T* control = window.findChild<T*>(name);
    if (!control)
        qFatal("no control %s", qPrintable(name));
    return control;
}

bool Save(QWidget& window, const QDir& folder, const QString& name)
{
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name + u".png"_s);
    if (!window.grab().save(path)) {
        QTextStream(stderr) << "cannot write " << path << '\n';
        return false;
    }
    QTextStream(stdout) << path << '\n';
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2 || argc > 3) {
        QTextStream(stderr) << "usage: tolvanix-windowshot <folder> [<width>x<height>]\n";
        return 2;
    }
    QTemporaryFile screenConfig;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        const QStringList size = QString::fromLocal8Bit(argc == 3 ? argv[2] : "1920x1080").split(u'x');
        const int width = size.value(0).toInt();
        const int height = size.value(1).toInt();
        if (width <= 0 || height <= 0 || !screenConfig.open()) {
            QTextStream(stderr) << "bad screen size or no temporary file\n";
            return 2;
        }
        screenConfig.write(u"{\"screens\":[{\"name\":\"screen\",\"x\":0,\"y\":0,\"width\":%1,\"height\":%2,"
                           "\"logicalDpi\":96,\"logicalBaseDpi\":96}]}"_s.arg(width)
                               .arg(height)
                               .toUtf8());
        screenConfig.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenConfig.fileName()));
    }
    Application app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir databaseFolder;
    Dialogs::setTestMode(true);

    AppWindows windows(databaseFolder.path());
    windows.start();
    MainWindow& window = windows.mainWindow();
    bool ok = Save(window, folder, u"main-start"_s);

    Control<QAction>(window, u"ffnen1"_s)->trigger();
    ok = Save(window, folder, u"main-entry"_s) && ok;

    Control<QLineEdit>(window, u"editName"_s)->setText(u"Muster"_s);
    Control<QLineEdit>(window, u"editVorname"_s)->setText(u"Max"_s);
    Control<QLineEdit>(window, u"EditSport"_s)->setText(u"Handball"_s);
    Control<QLineEdit>(window, u"EditMasse"_s)->setText(u"50,0"_s);
    Control<QLineEdit>(window, u"EditHoSi"_s)->setText(u"80,0"_s);
    Control<QLineEdit>(window, u"EditHoSt"_s)->setText(u"160,0"_s);
    Control<QDateTimeEdit>(window, u"DateTimePickerGeb"_s)->setDate(QDate(2003, 3, 15));
    Control<QDateTimeEdit>(window, u"DateTimePickerDate"_s)->setDate(QDate(2016, 3, 15));
    Control<QAbstractButton>(window, u"BtAuswertung"_s)->click(); // the storing question is answered No
    ok = Save(window, folder, u"main-result"_s) && ok;

    Control<QPlainTextEdit>(window, u"MemoAnmerkung"_s)->setPlainText(u"verletzt"_s);
    ok = Save(window, folder, u"main-remark"_s) && ok;

    Control<QAbstractButton>(window, u"Button2"_s)->click();
    ok = Save(window, folder, u"main-fitted"_s) && ok;

    // The secondary windows as they first appear, each on its own.
    const QList<QWidget*> all = windows.windows();
    for (QWidget* secondary : all.mid(1)) {
        AppWindows::showWindow(secondary);
        const QString name = QString::fromLatin1(secondary->metaObject()->className()).section(u"::"_s, -1);
        ok = Save(*secondary, folder, name) && ok;
        secondary->hide();
    }
    return ok ? 0 : 1;
}
