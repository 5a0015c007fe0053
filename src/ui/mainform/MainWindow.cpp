#include "ui/mainform/MainWindow.h"

#include "data/records/Organisation.h"
#include "data/records/RecordDatabase.h"
#include "data/records/StoredAssessment.h"
#include "drawing/OrganisationLogo.h"
#include "ui/common/Appearance.h"
#include "ui/common/AthletePicker.h"
#include "ui/common/Dialogs.h"
#include "ui/common/ScreenFit.h"
#include "ui/mainform/EvaluationRun.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QPointF>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace tolvanix::ui {

using namespace Qt::StringLiterals;

namespace {

// PanelMain's centre as a share of the client area; it keeps that share when
// the window's size changes.
constexpr QPointF DesignedPanelCentre((5 + 976 / 2.0) / 986.0, (4 + 641 / 2.0) / 650.0);
constexpr int DesignedClientWidth = 986;
constexpr int DesignedClientHeight = 650;

} // namespace

MainWindow::MainWindow(data::RecordDatabase& database, QWidget* parent)
    : QMainWindow(parent), m_ui(std::make_unique<Ui::MainWindow>()), m_database(database)
{
    m_ui->setupUi(this);
    // The menu keeps the desktop's look; the window's own colour and font are
    // for its client area.
    QFont menuFont = QApplication::font(m_ui->MainMenu1);
    menuFont.setResolveMask(QFont::AllPropertiesResolved);
    m_ui->MainMenu1->setFont(menuFont);
    QPalette menuPalette = QApplication::palette(m_ui->MainMenu1);
    menuPalette.setResolveMask(~QPalette::ResolveMask(0));
    m_ui->MainMenu1->setPalette(menuPalette);
    m_ui->MainMenu1->setAutoFillBackground(true);
    setFont(ArialFont(13, true));
    applyDesignFonts();
    applyDesignColours();

    m_ui->PanelAuswertung->hide();
    m_ui->BtInternet->hide();
    m_ui->BtInternet->setText(data::OrganisationSettings().webAddress);
    m_ui->Image1->setPicture(OrganisationLogo());
    setWindowTitle(QStringLiteral("Tolvanix " TOLVANIX_VERSION));
    fitLabelsToText();

    // Return in an entry field presses it.
    m_ui->BtAuswertung->setDefault(true);
    // The organisation's squads, the first chosen.
    m_ui->CBoxKader->addItems(data::SquadNames());
    m_picker = new AthletePicker(m_ui->editName, m_database.table(), this);

    m_ui->ClientArea->installEventFilter(this);
    resize(DesignedClientWidth, DesignedClientHeight + m_ui->MainMenu1->sizeHint().height());
    connectHandlers();
    setUp();
}

MainWindow::~MainWindow() = default;

MainWindowTexts MainWindow::displayedTexts() const
{
    return ReadMainWindowTexts(*m_ui);
}

void MainWindow::applyDesignFonts()
{
    struct Rule
    {
        QWidget* widget;
        int pixelSize;
        bool bold;
    };
    const Rule rules[] = {
        {m_ui->LabelTitel, 21, true},
        {m_ui->Button2, 11, false},
        {m_ui->GroupBoxSportler, 16, true},
        {m_ui->GroupBoxTest, 16, true},
        {m_ui->GroupBoxAnthro, 16, true},
        {m_ui->GroupBoxAuswertung, 16, true},
        {m_ui->LabelName, 16, false},
        {m_ui->LabelVorname, 16, false},
        {m_ui->LabelGebdat, 16, false},
        {m_ui->LabelGeschl, 16, false},
        {m_ui->LabelKader, 16, false},
        {m_ui->LabelSport, 16, false},
        {m_ui->LabelAnmerkung, 16, false},
        {m_ui->DateTimePickerDate, 16, true},
        {m_ui->LabelMasse, 16, false},
        {m_ui->LabelKoSi, 16, false},
        {m_ui->LabelKoSt, 16, false},
        {m_ui->LabelEinheitMasse, 16, true},
        {m_ui->LabelEinheitHoSi, 16, true},
        {m_ui->LabelEinheitHoSt, 16, true},
        {m_ui->LabelBspMasse, 13, false},
        {m_ui->LabelBspHoSi, 13, false},
        {m_ui->LabelBspHoSt, 13, false},
        {m_ui->LabelBMI, 19, true},
        {m_ui->LabelBMI2, 19, true},
        {m_ui->BtManual, 13, true},
        {m_ui->BtAuswertung, 19, true},
        {m_ui->LabelWaSchub, 16, false},
        {m_ui->LabelWaSchub2, 16, false},
        {m_ui->LabelGeschEH, 16, false},
        {m_ui->LabelProzEH, 16, false},
        {m_ui->LabelWaReserve, 16, false},
        {m_ui->Label1, 12, true},
        {m_ui->Label27, 12, true},
        {m_ui->EditWaSchub, 16, true},
        {m_ui->EditGeschEH, 16, true},
        {m_ui->EditProzEH, 16, true},
        {m_ui->EditWaReserve, 16, true},
        {m_ui->LabelEinheitWaSchub, 16, true},
        {m_ui->LabelEinheitGeschEH, 16, true},
        {m_ui->LabelEinheitProzEH, 16, true},
        {m_ui->LabelEinheitWaReserve, 16, true},
        {m_ui->LabelReife, 24, true},
        {m_ui->LabelReifeText, 21, true},
        {m_ui->BtPDF, 16, true},
        {m_ui->ButtonNeu, 16, true},
        {m_ui->Button3, 13, true},
    };
    for (const Rule& rule : rules)
        SetDesignFont(rule.widget, rule.pixelSize, rule.bold);
}

void MainWindow::applyDesignColours()
{
    const QColor white = Qt::white;
    for (QWidget* panel :
         {static_cast<QWidget*>(m_ui->PanelMain), static_cast<QWidget*>(m_ui->GroupBoxSportler),
          static_cast<QWidget*>(m_ui->GroupBoxTest), static_cast<QWidget*>(m_ui->GroupBoxAnthro),
          static_cast<QWidget*>(m_ui->PanelAuswertung), static_cast<QWidget*>(m_ui->Panel3),
          static_cast<QWidget*>(m_ui->Panel1)})
        SetBackground(panel, white);
    SetBackground(m_ui->GroupBoxAuswertung, FromColourValue(CreamValue));
    SetTextColour(m_ui->LabelTitel, Qt::black);
    SetTextColour(m_ui->LabelBMI, Qt::black);
    for (QWidget* whiteText :
         {static_cast<QWidget*>(m_ui->LabelBMI2), static_cast<QWidget*>(m_ui->LabelReife),
          static_cast<QWidget*>(m_ui->LabelReifeText)})
        SetTextColour(whiteText, white);
    // White captions need a dark face to be read.
    for (QPushButton* button : {m_ui->BtAuswertung, m_ui->BtManual})
        SetButtonColours(button, FromColourValue(WindowGreenValue), white);
    // LabelBMI2 lies transparent on ShapeBMI; its own colour stays unseen.
    QPalette bmiPalette = m_ui->LabelBMI2->palette();
    bmiPalette.setColor(QPalette::Window, white);
    m_ui->LabelBMI2->setPalette(bmiPalette);
    m_ui->ShapeBMI->setBrushColor(white);
    m_ui->ShapeBMI->setPenColor(Qt::black);
}

void MainWindow::connectHandlers()
{
    connect(m_ui->ffnen1, &QAction::triggered, this, &MainWindow::showEntry);
    connect(m_ui->Button1, &QPushButton::clicked, this, &MainWindow::quickStart);
    connect(m_ui->Beenden1, &QAction::triggered, this, &MainWindow::quit);
    connect(m_ui->Daten1, &QMenu::aboutToShow, this, &MainWindow::enableNewEntryItem);
    connect(m_ui->Bearbeiten1, &QAction::triggered, this, &MainWindow::editorRequested);
    connect(m_ui->Button3, &QPushButton::clicked, this, &MainWindow::editorRequested);
    connect(m_ui->NeueEingabe1, &QAction::triggered, this, &MainWindow::clearEntry);
    connect(m_ui->ButtonNeu, &QPushButton::clicked, this, &MainWindow::clearEntry);
    connect(m_ui->Import1, &QAction::triggered, this, &MainWindow::importRequested);
    connect(m_ui->Messtag1, &QAction::triggered, this, &MainWindow::measuringDayRequested);
    connect(m_picker, &AthletePicker::picked, this, &MainWindow::fillFromAthlete);
    connect(m_ui->Verlauf1, &QAction::triggered, this, &MainWindow::historyRequested);
    connect(m_ui->Kaderuebersicht1, &QAction::triggered, this, &MainWindow::squadRequested);
    connect(m_ui->Hilfe1, &QAction::triggered, this, &MainWindow::helpRequested);
    connect(m_ui->Info1, &QAction::triggered, this, &MainWindow::infoRequested);
    connect(m_ui->ButtonInfo, &QPushButton::clicked, this, &MainWindow::infoRequested);
    connect(m_ui->BtManual, &QPushButton::clicked, this, &MainWindow::manualRequested);
    connect(m_ui->BtPDF, &QPushButton::clicked, this, &MainWindow::printoutRequested);
    connect(m_ui->Image1, &PictureBox::clicked, this, &MainWindow::openWebAddress);
    connect(m_ui->BtInternet, &QPushButton::clicked, this, &MainWindow::openWebAddress);
    connect(m_ui->LabelBMI2, &ClickableLabel::clicked, this, &MainWindow::explainBodyMassIndex);
    connect(m_ui->LabelAnmerkung, &ClickableLabel::clicked, this, &MainWindow::shrinkRemark);
    connect(m_ui->MemoAnmerkung, &QPlainTextEdit::textChanged, this, &MainWindow::remarkChanged);
    connect(m_ui->Button2, &QPushButton::clicked, this, &MainWindow::fitToScreen);
    connect(m_ui->BtAuswertung, &QPushButton::clicked, this, &MainWindow::evaluate);
}

void MainWindow::setUp()
{
    for (QWidget* widget :
         {static_cast<QWidget*>(m_ui->GroupBoxSportler), static_cast<QWidget*>(m_ui->GroupBoxAnthro),
          static_cast<QWidget*>(m_ui->GroupBoxTest), static_cast<QWidget*>(m_ui->LabelTitel),
          static_cast<QWidget*>(m_ui->BtAuswertung), static_cast<QWidget*>(m_ui->MemoAnmerkung)})
        widget->hide();
    const QDateTime now = QDateTime::currentDateTime();
    m_ui->DateTimePickerDate->setDateTime(now); // today, with the time of day
    m_ui->DateTimePickerTime->setTime(now.time());
    m_ui->DateTimePickerGeb->setDateTime(
        QDateTime(QDate::fromString(u"01.01.2001"_s, u"dd.MM.yyyy"_s), QTime(0, 0)));
    m_ui->DateTimePickerTime->setDisplayFormat(u"HH:mm"_s);
    SetBackground(this, FromColourValue(WindowGreenValue));
    for (QWidget* box :
         {static_cast<QWidget*>(m_ui->GroupBoxSportler), static_cast<QWidget*>(m_ui->GroupBoxAnthro),
          static_cast<QWidget*>(m_ui->GroupBoxAuswertung)})
        SetTextColour(box, Qt::black);
}

void MainWindow::clearEntry()
{
    m_ui->PanelAuswertung->hide();
    for (QLineEdit* edit :
         {m_ui->editName, m_ui->editVorname, m_ui->EditMasse, m_ui->EditHoSi, m_ui->EditHoSt,
          m_ui->EditProzEH, m_ui->EditWaSchub, m_ui->EditGeschEH, m_ui->EditWaReserve, m_ui->EditSport})
        edit->clear();
    m_clearing = true; // emptying the remark keeps its size
    m_ui->MemoAnmerkung->clear();
    m_clearing = false;
    m_ui->LabelReifeText->clear();
    m_ui->LabelReife->clear();
    m_ui->LabelBMI2->clear();
    SetBackground(m_ui->Panel3, Qt::white);
    QPalette bmiPalette = m_ui->LabelBMI2->palette();
    bmiPalette.setColor(QPalette::Window, Qt::white);
    m_ui->LabelBMI2->setPalette(bmiPalette);
    m_ui->ShapeBMI->setBrushColor(Qt::white);
    // The next athlete starts with the name.
    if (m_ui->editName->isVisible())
        m_ui->editName->setFocus(Qt::OtherFocusReason);
    Q_EMIT shownAssessmentChanged();
}

void MainWindow::fitLabelsToText()
{
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label != m_ui->LabelBMI2 && label != m_ui->LabelReife && label != m_ui->LabelReifeText)
            label->adjustSize();
    }
}

void MainWindow::setLogoSize()
{
    m_ui->Image1->resize(m_ui->Panel1->size());
}

void MainWindow::centrePanelMain()
{
    const QSize client = m_ui->ClientArea->size();
    const QSize panel = m_ui->PanelMain->size();
    const double centreX = DesignedPanelCentre.x() * client.width();
    const double centreY = DesignedPanelCentre.y() * client.height();
    m_ui->PanelMain->move(qRound(centreX - panel.width() / 2.0), qRound(centreY - panel.height() / 2.0));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    setLogoSize();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Return in an entry field starts the evaluation; the field has read its
    // text before the key reaches the window. The remark takes Return as a
    // line break.
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (returnKey && isEntryField(focusWidget()) && m_ui->BtAuswertung->isVisible() &&
        m_ui->BtAuswertung->isEnabled()) {
        event->accept();
        m_ui->BtAuswertung->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool MainWindow::isEntryField(const QWidget* widget) const
{
    const QWidget* fields[] = {m_ui->editName,
                               m_ui->editVorname,
                               m_ui->DateTimePickerGeb,
                               m_ui->CBoxGeschlecht,
                               m_ui->CBoxKader,
                               m_ui->EditSport,
                               m_ui->DateTimePickerDate,
                               m_ui->DateTimePickerTime,
                               m_ui->EditMasse,
                               m_ui->EditHoSi,
                               m_ui->EditHoSt};
    for (const QWidget* field : fields) {
        if (widget && (widget == field || field->isAncestorOf(widget)))
            return true;
    }
    return false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->ClientArea && event->type() == QEvent::Resize)
        centrePanelMain();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showEntry()
{
    m_ui->LabelTitel->setText(
        u"Bestimmung des biologischen Reifegrades sowie Prognose der finalen Körperhöhe\n\rbei Mädchen und Jungen"_s);
    m_ui->LabelTitel->adjustSize();
    m_ui->Button1->hide();
    for (QWidget* widget :
         {static_cast<QWidget*>(m_ui->GroupBoxSportler), static_cast<QWidget*>(m_ui->GroupBoxAnthro),
          static_cast<QWidget*>(m_ui->GroupBoxTest), static_cast<QWidget*>(m_ui->LabelTitel),
          static_cast<QWidget*>(m_ui->BtAuswertung), static_cast<QWidget*>(m_ui->MemoAnmerkung)})
        widget->show();
    m_ui->editName->setFocus(Qt::OtherFocusReason);
}

void MainWindow::quickStart()
{
    m_ui->ffnen1->trigger();
    m_ui->Button1->hide();
}

void MainWindow::quit()
{
    QCoreApplication::exit(0); // at once, nothing asked
}

void MainWindow::enableNewEntryItem()
{
    bool anyText = false;
    for (const QLineEdit* edit :
         {m_ui->editName, m_ui->editVorname, m_ui->EditMasse, m_ui->EditHoSi, m_ui->EditHoSt})
        anyText = anyText || !edit->text().isEmpty();
    m_ui->NeueEingabe1->setEnabled(anyText);
}

void MainWindow::openWebAddress()
{
    QDesktopServices::openUrl(QUrl::fromUserInput(m_ui->BtInternet->text()));
}

void MainWindow::explainBodyMassIndex()
{
    Dialogs::notice(this, u"BMI wird berechnet!"_s);
}

void MainWindow::shrinkRemark()
{
    m_ui->MemoAnmerkung->resize(105, 27);
}

void MainWindow::remarkChanged()
{
    replaceTabsInRemark();
    if (!m_clearing)
        m_ui->MemoAnmerkung->resize(200, 150);
}

// Tab leaves the remark, but a paste can still bring tabs (a spreadsheet's
// cells): they become blanks, so a stored remark holds none.
void MainWindow::replaceTabsInRemark()
{
    QTextDocument* document = m_ui->MemoAnmerkung->document();
    const QSignalBlocker quiet(m_ui->MemoAnmerkung);
    for (QTextCursor tab = document->find(u"\t"_s); !tab.isNull(); tab = document->find(u"\t"_s, tab))
        tab.insertText(u" "_s);
}

void MainWindow::fitToScreen()
{
    m_ui->Button2->hide();
    MaximizeAndScale(this);
    fitLabelsToText(); // they size themselves to their scaled text
    setLogoSize();
}

void MainWindow::evaluate()
{
    if (EvaluationRun(*m_ui, *this, m_database, m_picker->index()).run())
        Q_EMIT shownAssessmentChanged();
}

// The athlete as the latest record has it; the test date and time stay, for
// on a test day they are the same for everyone. A squad of old that the list
// lacks leaves the list as it is.
void MainWindow::fillFromAthlete(int athlete)
{
    const data::AthleteIndex::Athlete& a = m_picker->index().athlete(athlete);
    m_ui->editName->setText(a.surname);
    m_ui->editVorname->setText(a.firstName);
    m_ui->DateTimePickerGeb->setDate(a.birthDate);
    m_ui->CBoxGeschlecht->setCurrentIndex(a.sex == engine::Sex::Female ? 1 : 0);
    if (const int squad = m_ui->CBoxKader->findText(a.squad); squad >= 0)
        m_ui->CBoxKader->setCurrentIndex(squad);
    m_ui->EditSport->setText(a.sport);
    // The first measurement next; what it holds is typed over.
    m_ui->EditMasse->setFocus(Qt::OtherFocusReason);
    m_ui->EditMasse->selectAll();
}

} // namespace tolvanix::ui
