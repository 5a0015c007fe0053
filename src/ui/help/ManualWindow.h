// The manual viewer "Manual" (object name TFormManual): shows Manual_Wachstumsprognose.pdf from the program's
// folder or, when installed, from share/tolvanix. Every showing fits the window to its monitor, colours it
// and loads the document afresh.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPdfDocument;
class QPdfView;

namespace Ui {
class ManualWindow;
}

namespace tolvanix::ui {

class ManualWindow : public QWidget
{
    Q_OBJECT

public:
    // programFolder: the program's folder, where the manual is looked for
    // (beside it, then in share/tolvanix); empty means the folder of the
    // running executable.
    explicit ManualWindow(QWidget* parent = nullptr, const QString& programFolder = QString());
    ~ManualWindow() override;

    static QString ManualFileName(); // "Manual_Wachstumsprognose.pdf"

    QString manualPath() const;
    QPdfDocument* document() const;
    QPdfView* view() const;
    QLabel* notFoundLabel() const; // visible instead of the view when loading failed
    QWidget* WebBrowser1() const;  // holds the view and the label

    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void DockToWorkArea();
    void AlignBrowserRight();
    void LoadManual();

    std::unique_ptr<Ui::ManualWindow> m_ui;
    QString programFolder;
    QPdfDocument* pdf = nullptr;
    QPdfView* pdfView = nullptr;
    QLabel* missingLabel = nullptr;
};

} // namespace tolvanix::ui
