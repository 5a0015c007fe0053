#include "MainWindow.h"

#include "EvaluationRun.h"
#include "common/Appearance.h"
#include "common/Dialogs.h"
#include "common/Organisation.h"
#include "common/ScreenFit.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QPointF>
#include <QResizeEvent>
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

TStartfenster::TStartfenster(data::RecordDatabase& database, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TStartfenster>()), m_database(database)
{
    ui->setupUi(this);
    // The menu keeps the desktop's look; the window's own colour and font are
    // for its client area.
    QFont menuFont = QApplication::font(ui->MainMenu1);
    menuFont.setResolveMask(QFont::AllPropertiesResolved);
    ui->MainMenu1->setFont(menuFont);
    QPalette menuPalette = QApplication::palette(ui->MainMenu1);
    menuPalette.setResolveMask(~QPalette::ResolveMask(0));
    ui->MainMenu1->setPalette(menuPalette);
    ui->MainMenu1->setAutoFillBackground(true);
    setFont(DesignFont(13, true));
    ApplyDesignFonts();
    ApplyDesignColours();

    ui->PanelAuswertung->hide();
    ui->BtInternet->hide();
    ui->BtInternet->setText(OrganisationSettings().webAddress);
    ui->Image1->setPicture(OrganisationSettings().logo);
    FitLabelsToText();

    ui->ClientArea->installEventFilter(this);
    resize(DesignedClientWidth, DesignedClientHeight + ui->MainMenu1->sizeHint().height());
    ConnectHandlers();
    FormCreate();
}

TStartfenster::~TStartfenster() = default;

MainWindowTexts TStartfenster::displayedTexts() const
{
    return ReadMainWindowTexts(*ui);
}

void TStartfenster::ApplyDesignFonts()
{
    struct Rule
    {
        QWidget* widget;
        int pixelSize;
        bool bold;
    };
    const Rule rules[] = {
        {ui->LabelTitel, 21, true},
        {ui->Button2, 11, false},
        {ui->GroupBoxSportler, 16, true},
        {ui->GroupBoxTest, 16, true},
        {ui->GroupBoxAnthro, 16, true},
        {ui->GroupBoxAuswertung, 16, true},
        {ui->LabelName, 16, false},
        {ui->LabelVorname, 16, false},
        {ui->LabelGebdat, 16, false},
        {ui->LabelGeschl, 16, false},
        {ui->LabelKader, 16, false},
        {ui->LabelSport, 16, false},
        {ui->LabelAnmerkung, 16, false},
        {ui->DateTimePickerDate, 16, true},
        {ui->LabelMasse, 16, false},
        {ui->LabelKoSi, 16, false},
        {ui->LabelKoSt, 16, false},
        {ui->LabelEinheitMasse, 16, true},
        {ui->LabelEinheitHoSi, 16, true},
        {ui->LabelEinheitHoSt, 16, true},
        {ui->LabelBspMasse, 13, false},
        {ui->LabelBspHoSi, 13, false},
        {ui->LabelBspHoSt, 13, false},
        {ui->LabelBMI, 19, true},
        {ui->LabelBMI2, 19, true},
        {ui->BtManual, 13, true},
        {ui->BtAuswertung, 19, true},
        {ui->LabelWaSchub, 16, false},
        {ui->LabelWaSchub2, 16, false},
        {ui->LabelGeschEH, 16, false},
        {ui->LabelProzEH, 16, false},
        {ui->LabelWaReserve, 16, false},
        {ui->Label1, 12, true},
        {ui->Label27, 12, true},
        {ui->EditWaSchub, 16, true},
        {ui->EditGeschEH, 16, true},
        {ui->EditProzEH, 16, true},
        {ui->EditWaReserve, 16, true},
        {ui->LabelEinheitWaSchub, 16, true},
        {ui->LabelEinheitGeschEH, 16, true},
        {ui->LabelEinheitProzEH, 16, true},
        {ui->LabelEinheitWaReserve, 16, true},
        {ui->LabelReife, 24, true},
        {ui->LabelReifeText, 21, true},
        {ui->BtPDF, 16, true},
        {ui->ButtonNeu, 16, true},
        {ui->Button3, 13, true},
    };
    for (const Rule& rule : rules)
        SetDesignFont(rule.widget, rule.pixelSize, rule.bold);
}

void TStartfenster::ApplyDesignColours()
{
    const QColor white = Qt::white;
    for (QWidget* panel : {static_cast<QWidget*>(ui->PanelMain), static_cast<QWidget*>(ui->GroupBoxSportler),
                           static_cast<QWidget*>(ui->GroupBoxTest), static_cast<QWidget*>(ui->GroupBoxAnthro),
                           static_cast<QWidget*>(ui->PanelAuswertung), static_cast<QWidget*>(ui->Panel3),
                           static_cast<QWidget*>(ui->Panel1)})
        SetBackground(panel, white);
    SetBackground(ui->GroupBoxAuswertung, FromColourValue(CreamValue));
    SetTextColour(ui->LabelTitel, Qt::black);
    SetTextColour(ui->LabelBMI, Qt::black);
    for (QWidget* whiteText : {static_cast<QWidget*>(ui->LabelBMI2), static_cast<QWidget*>(ui->LabelReife),
                               static_cast<QWidget*>(ui->LabelReifeText),
                               static_cast<QWidget*>(ui->BtAuswertung), static_cast<QWidget*>(ui->BtManual)})
        SetTextColour(whiteText, white);
    // White captions need a dark face to be read.
    for (QPushButton* button : {ui->BtAuswertung, ui->BtManual}) {
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, FromColourValue(WindowGreenValue));
        button->setPalette(palette);
    }
    // LabelBMI2 lies transparent on ShapeBMI; its own colour stays unseen.
    QPalette bmiPalette = ui->LabelBMI2->palette();
    bmiPalette.setColor(QPalette::Window, white);
    ui->LabelBMI2->setPalette(bmiPalette);
    ui->ShapeBMI->setBrushColor(white);
    ui->ShapeBMI->setPenColor(Qt::black);
}

void TStartfenster::ConnectHandlers()
{
    connect(ui->ffnen1, &QAction::triggered, this, &TStartfenster::ffnen1Click);
    connect(ui->Button1, &QPushButton::clicked, this, &TStartfenster::Button1Click);
    connect(ui->Beenden1, &QAction::triggered, this, &TStartfenster::Beenden1Click);
    connect(ui->Daten1, &QMenu::aboutToShow, this, &TStartfenster::Daten1Click);
    connect(ui->Bearbeiten1, &QAction::triggered, this, &TStartfenster::Bearbeiten1Click);
    connect(ui->Button3, &QPushButton::clicked, this, &TStartfenster::Button3Click);
    connect(ui->NeueEingabe1, &QAction::triggered, this, &TStartfenster::NeueEingabe1Click);
    connect(ui->ButtonNeu, &QPushButton::clicked, this, &TStartfenster::ButtonNeuClick);
    connect(ui->Import1, &QAction::triggered, this, &TStartfenster::Import1Click);
    connect(ui->Hilfe1, &QAction::triggered, this, &TStartfenster::Hilfe1Click);
    connect(ui->Info1, &QAction::triggered, this, &TStartfenster::Info1Click);
    connect(ui->ButtonInfo, &QPushButton::clicked, this, &TStartfenster::ButtonInfoClick);
    connect(ui->BtManual, &QPushButton::clicked, this, &TStartfenster::BtManualClick);
    connect(ui->BtPDF, &QPushButton::clicked, this, &TStartfenster::BtPDFClick);
    connect(ui->Image1, &PictureBox::clicked, this, &TStartfenster::Image1Click);
    connect(ui->BtInternet, &QPushButton::clicked, this, &TStartfenster::BtInternetClick);
    connect(ui->LabelBMI2, &ClickableLabel::clicked, this, &TStartfenster::LabelBMI2Click);
    connect(ui->LabelAnmerkung, &ClickableLabel::clicked, this, &TStartfenster::LabelAnmerkungClick);
    connect(ui->MemoAnmerkung, &QPlainTextEdit::textChanged, this, &TStartfenster::MemoAnmerkungChange);
    connect(ui->Button2, &QPushButton::clicked, this, &TStartfenster::Button2Click);
    connect(ui->BtAuswertung, &QPushButton::clicked, this, &TStartfenster::BtAuswertungClick);
}

void TStartfenster::FormCreate()
{
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->GroupBoxSportler), static_cast<QWidget*>(ui->GroupBoxAnthro),
          static_cast<QWidget*>(ui->GroupBoxTest), static_cast<QWidget*>(ui->LabelTitel),
          static_cast<QWidget*>(ui->BtAuswertung), static_cast<QWidget*>(ui->MemoAnmerkung)})
        widget->hide();
    const QDateTime now = QDateTime::currentDateTime();
    ui->DateTimePickerDate->setDateTime(now); // today, with the time of day
    ui->DateTimePickerTime->setTime(now.time());
    ui->DateTimePickerGeb->setDateTime(
        QDateTime(QDate::fromString(u"01.01.2001"_s, u"dd.MM.yyyy"_s), QTime(0, 0)));
    ui->DateTimePickerTime->setDisplayFormat(u"HH:mm"_s);
    SetBackground(this, FromColourValue(WindowGreenValue));
    for (QWidget* box :
         {static_cast<QWidget*>(ui->GroupBoxSportler), static_cast<QWidget*>(ui->GroupBoxAnthro),
          static_cast<QWidget*>(ui->GroupBoxAuswertung)})
        SetTextColour(box, Qt::black);
}

void TStartfenster::ClearEntry()
{
    ui->PanelAuswertung->hide();
    for (QLineEdit* edit :
         {ui->editName, ui->editVorname, ui->EditMasse, ui->EditHoSi, ui->EditHoSt, ui->EditProzEH,
          ui->EditWaSchub, ui->EditGeschEH, ui->EditWaReserve, ui->EditSport})
        edit->clear();
    m_clearing = true; // emptying the remark keeps its size
    ui->MemoAnmerkung->clear();
    m_clearing = false;
    ui->LabelReifeText->clear();
    ui->LabelReife->clear();
    ui->LabelBMI2->clear();
    SetBackground(ui->Panel3, Qt::white);
    QPalette bmiPalette = ui->LabelBMI2->palette();
    bmiPalette.setColor(QPalette::Window, Qt::white);
    ui->LabelBMI2->setPalette(bmiPalette);
    ui->ShapeBMI->setBrushColor(Qt::white);
}

void TStartfenster::FitLabelsToText()
{
    const auto labels = findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (label != ui->LabelBMI2 && label != ui->LabelReife && label != ui->LabelReifeText)
            label->adjustSize();
    }
}

void TStartfenster::SetLogoSize()
{
    ui->Image1->resize(ui->Panel1->size());
}

void TStartfenster::CentrePanelMain()
{
    const QSize client = ui->ClientArea->size();
    const QSize panel = ui->PanelMain->size();
    const double centreX = DesignedPanelCentre.x() * client.width();
    const double centreY = DesignedPanelCentre.y() * client.height();
    ui->PanelMain->move(qRound(centreX - panel.width() / 2.0), qRound(centreY - panel.height() / 2.0));
}

void TStartfenster::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

bool TStartfenster::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->ClientArea && event->type() == QEvent::Resize)
        CentrePanelMain();
    return QMainWindow::eventFilter(watched, event);
}

void TStartfenster::ffnen1Click()
{
    ui->LabelTitel->setText(
        u"Bestimmung des biologischen Reifegrades sowie Prognose der finalen Körperhöhe\n\rbei Mädchen und Jungen"_s);
    ui->LabelTitel->adjustSize();
    ui->Button1->hide();
    for (QWidget* widget :
         {static_cast<QWidget*>(ui->GroupBoxSportler), static_cast<QWidget*>(ui->GroupBoxAnthro),
          static_cast<QWidget*>(ui->GroupBoxTest), static_cast<QWidget*>(ui->LabelTitel),
          static_cast<QWidget*>(ui->BtAuswertung), static_cast<QWidget*>(ui->MemoAnmerkung)})
        widget->show();
}

void TStartfenster::Button1Click()
{
    ui->ffnen1->trigger();
    ui->Button1->hide();
}

void TStartfenster::Beenden1Click()
{
    QCoreApplication::exit(0); // at once, nothing asked
}

void TStartfenster::Daten1Click()
{
    bool anyText = false;
    for (const QLineEdit* edit : {ui->editName, ui->editVorname, ui->EditMasse, ui->EditHoSi, ui->EditHoSt})
        anyText = anyText || !edit->text().isEmpty();
    ui->NeueEingabe1->setEnabled(anyText);
}

void TStartfenster::Bearbeiten1Click()
{
    Q_EMIT editorRequested();
}

void TStartfenster::Button3Click()
{
    Q_EMIT editorRequested();
}

void TStartfenster::NeueEingabe1Click()
{
    ClearEntry();
}

void TStartfenster::ButtonNeuClick()
{
    ClearEntry();
}

void TStartfenster::Import1Click()
{
    Q_EMIT importRequested();
}

void TStartfenster::Hilfe1Click()
{
    Q_EMIT helpRequested();
}

void TStartfenster::Info1Click()
{
    Q_EMIT infoRequested();
}

void TStartfenster::ButtonInfoClick()
{
    Q_EMIT infoRequested();
}

void TStartfenster::BtManualClick()
{
    Q_EMIT manualRequested();
}

void TStartfenster::BtPDFClick()
{
    Q_EMIT printoutRequested();
}

void TStartfenster::Image1Click()
{
    ui->BtInternet->click();
}

void TStartfenster::BtInternetClick()
{
    QDesktopServices::openUrl(QUrl::fromUserInput(ui->BtInternet->text()));
}

void TStartfenster::LabelBMI2Click()
{
    Dialogs::notice(this, u"BMI wird berechnet!"_s);
}

void TStartfenster::LabelAnmerkungClick()
{
    ui->MemoAnmerkung->resize(105, 27);
}

void TStartfenster::MemoAnmerkungChange()
{
    if (!m_clearing)
        ui->MemoAnmerkung->resize(200, 150);
}

void TStartfenster::Button2Click()
{
    ui->Button2->hide();
    MaximizeAndScale(this);
    FitLabelsToText(); // they size themselves to their scaled text
    SetLogoSize();
}

void TStartfenster::FormResize()
{
    SetLogoSize();
}

void TStartfenster::BtAuswertungClick()
{
    EvaluationRun(*ui, *this, m_database).run();
}

} // namespace tolvanix::ui
