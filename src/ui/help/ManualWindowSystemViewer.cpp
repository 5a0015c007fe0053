// The Manual window on Windows, until the viewer runs on Poppler there (Qt
// PDF has no MinGW build): the system's PDF program shows the manual, and
// this window only appears, with the not-found page, when it is missing.
#include "data/records/ProgramFiles.h"
#include "ui/help/ManualWindow.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace Ui {
class ManualWindow
{};
} // namespace Ui

namespace tolvanix::ui {

ManualWindow::ManualWindow(QWidget* parent, const QString& folder)
    : QWidget(parent), programFolder(folder.isEmpty() ? data::ProgramFolder() : folder)
{
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("Manual"));
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("LabelNotFound"));
    label->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(this))->addWidget(label);
}

ManualWindow::~ManualWindow() = default;

QLabel* ManualWindow::notFoundLabel() const
{
    return findChild<QLabel*>(QStringLiteral("LabelNotFound"));
}

void ManualWindow::FormShow()
{
    const QString path = manualPath();
    if (QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        QTimer::singleShot(0, this, &QWidget::hide);
        return;
    }
    notFoundLabel()->setText(NotFoundText(path));
}

void ManualWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

} // namespace tolvanix::ui
