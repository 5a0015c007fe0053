// Every message box and file dialog of the program goes through Dialogs, so
// that tests can answer them (setNextAnswer, setNextFileName) and read what
// was shown (shownBoxes, shownFileDialogs). In the program itself they are
// real QMessageBox and QFileDialog windows, and nothing is recorded.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace tolvanix::ui {

enum class BoxIcon
{
    Information,
    Warning,
    Error,
};

enum class BoxButtons
{
    Ok,
    YesNo,
    SaveDiscardCancel, // "Speichern", "Verwerfen", "Abbrechen"
    YesNoDefaultNo,    // Return answers No: a Yes that stores what is likely a mistake
};

enum class BoxAnswer
{
    Ok,
    Yes,
    No,
    Save,
    Discard,
    Cancel,
    Closed, // the box was closed without a button
};

struct ShownBox
{
    BoxIcon icon;
    QString title; // "Information", "Frage", "Warnung", "Fehler"
    QString text;
    BoxButtons buttons;
    // Top-left corner in global coordinates when the box is placed there;
    // empty when it is centred on the screen.
    std::optional<QPoint> topLeft;
    BoxAnswer answer;
};

enum class FileDialogKind
{
    Open,
    Save,
};

struct ShownFileDialog
{
    FileDialogKind kind;
    QString directory;
    QString filter;
    QString chosen;        // empty when cancelled
    QString suggestedName; // the name a save dialog offers; empty when none
};

class Dialogs
{
public:
    // A modal box, titled by its kind: "Frage" for Yes/No, else "Information",
    // "Warnung" or "Fehler" by the icon. Centred on the screen unless topLeft
    // is given. Return presses the focused button, Escape closes it.
    static BoxAnswer message(QWidget* parent, BoxIcon icon, const QString& text, BoxButtons buttons,
                             std::optional<QPoint> topLeft = std::nullopt);
    static QString title(BoxIcon icon, BoxButtons buttons);

    // Convenience forms of the box kinds the program uses.
    static void warning(QWidget* parent, const QString& text); // warning icon, OK
    static void notice(QWidget* parent, const QString& text);  // information icon, OK
    static bool question(QWidget* parent, const QString& text,
                         std::optional<QPoint> topLeft = std::nullopt); // information icon, Yes/No
    static void error(QWidget* parent, const QString& text);            // error icon, OK
    // Information icon, Yes/No, No the default button: Yes stores what is
    // likely a mistake (a duplicate, a measuring slip).
    static bool cautiousQuestion(QWidget* parent, const QString& text);

    // File dialogs; an empty result means cancelled. `filter` is in Qt's form
    // as the user reads it, e.g. "CSV-Dateien (*.csv)"; the dialog lists the
    // files of the ending in capitals too (KADER.CSV). A save dialog offers
    // `suggestedName` in `directory`.
    static QString openFileName(QWidget* parent, const QString& directory, const QString& filter);
    static QString saveFileName(QWidget* parent, const QString& directory, const QString& filter,
                                const QString& suggestedName = QString());

    // --- for tests -------------------------------------------------------
    // In test mode no real box or dialog opens: boxes take the queued answers
    // (else OK for an OK box, No for a question, Cancel for a box with
    // Cancel) and file dialogs the queued names (else cancel); each is recorded.
    static void setTestMode(bool on);
    static void setNextAnswer(BoxAnswer answer);
    static void setNextFileName(const QString& fileName); // empty: cancel
    static const QList<ShownBox>& shownBoxes();
    static const QList<ShownFileDialog>& shownFileDialogs();
    static void clear(); // forget queued answers and recorded boxes
};

} // namespace tolvanix::ui
