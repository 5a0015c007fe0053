#include "ui/common/Dialogs.h"

#include "ui/common/ScreenFit.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

struct State
{
    bool testMode = false;
    QList<BoxAnswer> answers;
    QList<QString> fileNames;
    QList<ShownBox> boxes;
    QList<ShownFileDialog> fileDialogs;
};

State& state()
{
    static State s;
    return s;
}

// Centres itself on the screen once its size is known, unless it was placed.
class PlacedMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    bool centred = true;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (!centred)
            return;
        CentreOnScreen(this, parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen());
    }
};

BoxAnswer ShowRealBox(QWidget* parent, BoxIcon icon, const QString& text, BoxButtons buttons,
                      std::optional<QPoint> topLeft)
{
    const QMessageBox::Icon qtIcon = icon == BoxIcon::Information ? QMessageBox::Information
                                     : icon == BoxIcon::Warning   ? QMessageBox::Warning
                                                                  : QMessageBox::Critical;
    const QMessageBox::StandardButtons qtButtons =
        buttons == BoxButtons::Ok      ? QMessageBox::StandardButtons(QMessageBox::Ok)
        : buttons == BoxButtons::YesNo ? (QMessageBox::Yes | QMessageBox::No)
                                       : (QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Qt breaks the line twice at a line feed followed by a carriage return
    // (the info box's separator); shown as one break, recorded unchanged.
    const QString shown = QString(text).replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    PlacedMessageBox box(qtIcon, Dialogs::title(icon, buttons), shown, qtButtons, parent);
    box.setTextFormat(Qt::PlainText);
    if (buttons == BoxButtons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    if (topLeft) {
        box.centred = false;
        box.move(*topLeft);
    }
    if (buttons == BoxButtons::SaveDiscardCancel) {
        // The program's own words, whatever translation Qt has.
        box.button(QMessageBox::Save)->setText(QStringLiteral("Speichern"));
        box.button(QMessageBox::Discard)->setText(QStringLiteral("Verwerfen"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        box.setDefaultButton(QMessageBox::Save);
    }
    switch (box.exec()) {
    case QMessageBox::Ok:
        return BoxAnswer::Ok;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    case QMessageBox::Save:
        return BoxAnswer::Save;
    case QMessageBox::Discard:
        return BoxAnswer::Discard;
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    default:
        return BoxAnswer::Closed;
    }
}

// "CSV-Dateien (*.csv)" as the dialog shows it, for a dialog that also lists
// KADER.CSV: Qt takes the patterns from the last brackets and, with their
// details hidden, shows the text before them.
QString CaseBlindFilter(const QString& filter)
{
    static const QRegularExpression patterns(u"\\(([^()]*)\\)\\s*$"_s);
    const QRegularExpressionMatch match = patterns.match(filter);
    if (!match.hasMatch())
        return filter;
    QStringList both;
    for (const QString& pattern : match.captured(1).split(u' ', Qt::SkipEmptyParts))
        both << pattern << pattern.toUpper();
    both.removeDuplicates();
    return filter + u" ("_s + both.join(u' ') + u')';
}

QString FileDialog(QWidget* parent, FileDialogKind kind, const QString& directory, const QString& filter,
                   const QString& suggestedName)
{
    State& s = state();
    if (!s.testMode) {
        // Qt's own dialog, so that it speaks German whatever the desktop's language.
        const auto options = QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
        const QString filters = CaseBlindFilter(filter);
        if (kind == FileDialogKind::Open)
            return QFileDialog::getOpenFileName(parent, QString(), directory, filters, nullptr, options);
        const QString start = suggestedName.isEmpty() ? directory : QDir(directory).filePath(suggestedName);
        return QFileDialog::getSaveFileName(parent, QString(), start, filters, nullptr,
                                            options | QFileDialog::DontConfirmOverwrite);
    }
    const QString chosen = s.fileNames.isEmpty() ? QString() : s.fileNames.takeFirst();
    s.fileDialogs.append(ShownFileDialog{kind, directory, filter, chosen, suggestedName});
    return chosen;
}

} // namespace

BoxAnswer Dialogs::message(QWidget* parent, BoxIcon icon, const QString& text, BoxButtons buttons,
                           std::optional<QPoint> topLeft)
{
    State& s = state();
    if (!s.testMode)
        return ShowRealBox(parent, icon, text, buttons, topLeft);
    BoxAnswer answer = buttons == BoxButtons::Ok      ? BoxAnswer::Ok
                       : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                                      : BoxAnswer::Cancel;
    if (!s.answers.isEmpty())
        answer = s.answers.takeFirst();
    s.boxes.append(ShownBox{icon, title(icon, buttons), text, buttons, topLeft, answer});
    return answer;
}

QString Dialogs::title(BoxIcon icon, BoxButtons buttons)
{
    if (buttons == BoxButtons::YesNo)
        return u"Frage"_s;
    switch (icon) {
    case BoxIcon::Information:
        return u"Information"_s;
    case BoxIcon::Warning:
        return u"Warnung"_s;
    case BoxIcon::Error:
        return u"Fehler"_s;
    }
    return {};
}

void Dialogs::warning(QWidget* parent, const QString& text)
{
    message(parent, BoxIcon::Warning, text, BoxButtons::Ok);
}

void Dialogs::notice(QWidget* parent, const QString& text)
{
    message(parent, BoxIcon::Information, text, BoxButtons::Ok);
}

bool Dialogs::question(QWidget* parent, const QString& text, std::optional<QPoint> topLeft)
{
    return message(parent, BoxIcon::Information, text, BoxButtons::YesNo, topLeft) == BoxAnswer::Yes;
}

bool Dialogs::cautiousQuestion(QWidget* parent, const QString& text)
{
    return message(parent, BoxIcon::Information, text, BoxButtons::YesNoDefaultNo) == BoxAnswer::Yes;
}

void Dialogs::error(QWidget* parent, const QString& text)
{
    message(parent, BoxIcon::Error, text, BoxButtons::Ok);
}

QString Dialogs::openFileName(QWidget* parent, const QString& directory, const QString& filter)
{
    return FileDialog(parent, FileDialogKind::Open, directory, filter, QString());
}

QString Dialogs::saveFileName(QWidget* parent, const QString& directory, const QString& filter,
                              const QString& suggestedName)
{
    return FileDialog(parent, FileDialogKind::Save, directory, filter, suggestedName);
}

void Dialogs::setTestMode(bool on)
{
    state().testMode = on;
}

void Dialogs::setNextAnswer(BoxAnswer answer)
{
    state().answers.append(answer);
}

void Dialogs::setNextFileName(const QString& fileName)
{
    state().fileNames.append(fileName);
}

const QList<ShownBox>& Dialogs::shownBoxes()
{
    return state().boxes;
}

const QList<ShownFileDialog>& Dialogs::shownFileDialogs()
{
    return state().fileDialogs;
}

void Dialogs::clear()
{
    State& s = state();
    s.answers.clear();
    s.fileNames.clear();
    s.boxes.clear();
    s.fileDialogs.clear();
}

} // namespace tolvanix::ui
