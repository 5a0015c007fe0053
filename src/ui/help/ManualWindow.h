// The manual viewer "Manual" (object name TFormManual): shows Manual_Wachstumsprognose.pdf from the program's
// folder or, when installed, from share/tolvanix. Every showing maximises the window and loads the document
// afresh, fitted to the window's width at its first page. Around the page: the contents from the PDF's
// outline, a search with its hits, page number and page jump, and zoom (Ctrl + wheel, Ctrl + plus/minus).
//
// The window's controls and their rules are one (ManualWindow.cpp); the document behind them is Qt PDF's
// (ManualWindowQtPdf.cpp) or, where Qt has no PDF module (MinGW), Poppler's (ManualWindowPoppler.cpp). Only
// the Qt PDF build offers its document and models to callers; both offer the views over them.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QPdfBookmarkModel;
class QPdfDocument;
class QPdfSearchModel;
class QSpinBox;
class QStandardItemModel;
class QTimer;
class QTreeView;

namespace Ui {
class ManualWindow;
}
namespace Poppler {
class Document;
}

namespace tolvanix::ui {

class ManualPageView;

class ManualWindow : public QWidget
{
    Q_OBJECT

public:
    // programFolder: where the manual lies; empty means the folder of the
    // running executable.
    explicit ManualWindow(QWidget* parent = nullptr, const QString& programFolder = QString());
    ~ManualWindow() override;

    static QString ManualFileName(); // "Manual_Wachstumsprognose.pdf"
    // "Das Handbuch wurde nicht gefunden. …" for the manual at `path`.
    static QString NotFoundText(const QString& path);
    // "Das Handbuch kann nicht angezeigt werden. …": `path` is no PDF.
    static QString UnreadableText(const QString& path);

    QString manualPath() const;
    ManualPageView* view() const;
    QLabel* notFoundLabel() const; // visible instead of the view when loading failed
    QWidget* WebBrowser1() const;  // holds everything but the window's margin

#ifdef TOLVANIX_QT_PDF
    QPdfDocument* document() const;
    QPdfBookmarkModel* contentsModel() const;
    QPdfSearchModel* searchModel() const;
#endif
    QTreeView* contentsView() const; // the outline's entries, as titles
    QListView* hitsView() const;     // "Seite 5: … Text vor Treffer Text danach …"
    QLineEdit* searchField() const;
    QSpinBox* pageField() const; // the page shown, from 1; typing a number jumps there
    QLabel* pageCountLabel() const;
    QLabel* zoomLabel() const;
    QLabel* hitLabel() const;

    void FormShow();

    // The current search hit (a row of hitsView), -1 before the first.
    int currentHit() const
    {
        return hit;
    }
    void nextHit();
    void previousHit();
    void showHit(int row);
    void showContentsEntry(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The document's part, one of each per build.
    void setUpDocument(); // makes the document and its models, gives them to the views
    void loadManual();
    int pageCount() const;
    int hitCount() const;
    int hitPage(int row) const;
    QString searchedText() const;
    void search(const QString& text);

    void setUpViews();
    void connectToolBar();
    void connectSearch();
    void addShortcuts();
    void dockToWorkArea();
    void showLoaded(); // the controls for a document just loaded
    void showUnloaded(const QString& text);
    void fitContentsPane();
    void remeasureTabTitles();
    void searchNow(); // a search still waiting for a pause in typing
    void updatePageNumber(int page);
    void updateZoomLabel();
    void updateHitLabel();
    void goToPage(int page);

    std::unique_ptr<Ui::ManualWindow> m_ui;
    QString programFolder;
#ifdef TOLVANIX_QT_PDF
    QPdfDocument* pdf = nullptr;
    QPdfBookmarkModel* contents = nullptr;
    QPdfSearchModel* hits = nullptr;
#else
    std::shared_ptr<Poppler::Document> pdf; // shared: the type is only declared here
    QStandardItemModel* contents = nullptr;
    QStandardItemModel* hits = nullptr;
    QString searched;
#endif
    QTimer* searchDelay = nullptr;
    int hit = -1;
};

} // namespace tolvanix::ui
