#include "ui/help/ManualWindow.h"

#include "data/ProgramFiles.h"
#include "ui/common/ScreenFit.h"
#include "ui_ManualWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStackedLayout>

namespace tolvanix::ui {

namespace {

QFont PixelFont(const QString& family, int pixels, bool bold)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString NotFoundText(const QString& path)
{
    return QStringLiteral("Das Handbuch wurde nicht gefunden.\n\nDie Datei\n%1\nist nicht vorhanden.\n\n"
                          "Bitte die Datei \u201E%2\u201C in den Programmordner kopieren.")
        .arg(QDir::toNativeSeparators(path), ManualWindow::ManualFileName());
}

QString UnreadableText(const QString& path)
{
    return QStringLiteral("Das Handbuch kann nicht angezeigt werden.\n\nDie Datei\n%1\n"
                          "ist keine lesbare PDF-Datei.")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

ManualWindow::ManualWindow(QWidget* parent, const QString& folder)
    : QWidget(parent), m_ui(std::make_unique<Ui::ManualWindow>()),
      programFolder(folder.isEmpty() ? data::ProgramFolder() : folder)
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::Window);
    setFont(PixelFont(QStringLiteral("Tahoma"), 11, false));
    setAutoFillBackground(true);

    pdf = new QPdfDocument(this);
    pdfView = new QPdfView(m_ui->WebBrowser1);
    pdfView->setObjectName(QStringLiteral("PdfView"));
    pdfView->setPageMode(QPdfView::PageMode::MultiPage);
    pdfView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    pdfView->setDocument(pdf);

    missingLabel = new QLabel(m_ui->WebBrowser1);
    missingLabel->setObjectName(QStringLiteral("LabelNotFound"));
    missingLabel->setAlignment(Qt::AlignCenter);
    missingLabel->setWordWrap(true);
    missingLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    missingLabel->setFont(PixelFont(QStringLiteral("Arial"), 16, true));
    missingLabel->setMargin(24);
    missingLabel->setAutoFillBackground(true);
    QPalette white = missingLabel->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    missingLabel->setPalette(white);

    auto* stack = new QStackedLayout(m_ui->WebBrowser1);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(pdfView);
    stack->addWidget(missingLabel);

    DockToWorkArea();
}

ManualWindow::~ManualWindow() = default;

QString ManualWindow::ManualFileName()
{
    return QStringLiteral("Manual_Wachstumsprognose.pdf");
}

QString ManualWindow::manualPath() const
{
    const QString installed = data::FindProgramFile(ManualFileName(), programFolder);
    if (!installed.isEmpty())
        return installed;
    // Missing everywhere: the not-found page names the place beside the program.
    QString folder = programFolder;
    if (!folder.endsWith(u'/') && !folder.endsWith(QDir::separator()))
        folder += u'/';
    return folder + ManualFileName();
}

QPdfDocument* ManualWindow::document() const
{
    return pdf;
}

QPdfView* ManualWindow::view() const
{
    return pdfView;
}

QLabel* ManualWindow::notFoundLabel() const
{
    return missingLabel;
}

QWidget* ManualWindow::WebBrowser1() const
{
    return m_ui->WebBrowser1;
}

// Design placement: at the right edge of the primary screen's work area and
// as high as it. The first showing maximises the window anyway; this is where
// it returns to when the user restores it.
void ManualWindow::DockToWorkArea()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    const QSize frameExtra = frameGeometry().size() - size();
    const int outerWidth = 722;
    resize(outerWidth - frameExtra.width(), work.height() - frameExtra.height());
    move(work.right() + 1 - outerWidth, work.top());
}

// The document area keeps its width at the window's right edge and takes the
// window's height, with its top margin on every side.
void ManualWindow::AlignBrowserRight()
{
    QWidget* browser = m_ui->WebBrowser1;
    const int margin = browser->y();
    const int width = browser->width();
    browser->setGeometry(this->width() - margin - width, margin, width, std::max(0, height() - 2 * margin));
}

void ManualWindow::LoadManual()
{
    const QString path = manualPath();
    const QPdfDocument::Error error = pdf->load(path);
    auto* stack = static_cast<QStackedLayout*>(m_ui->WebBrowser1->layout());
    if (error == QPdfDocument::Error::None) {
        missingLabel->clear();
        stack->setCurrentWidget(pdfView);
        return;
    }
    pdf->close();
    missingLabel->setText(error == QPdfDocument::Error::FileNotFound ? NotFoundText(path)
                                                                     : UnreadableText(path));
    stack->setCurrentWidget(missingLabel);
}

void ManualWindow::FormShow()
{
    MaximizeAndScale(this);

    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(202, 242, 230));
    setPalette(background);

    LoadManual();
    AlignBrowserRight();
}

void ManualWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a change from hidden to shown, not the window system's restoring
    // of a minimised window.
    if (!event->spontaneous())
        FormShow();
}

void ManualWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    AlignBrowserRight();
}

} // namespace tolvanix::ui
