// The manual viewer "Manual" (object name TFormManual): shows Manual_Wachstumsprognose.pdf from the program's
// folder or, when installed, from share/tolvanix. Every showing maximises the window and loads the document
// afresh, fitted to the window's width at its first page. Around the page: the contents from the PDF's
// outline, a search with its hits, page number and page jump, and zoom (Ctrl + wheel, Ctrl + plus/minus).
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
class QTimer;
class QTreeView;

namespace Ui {
class ManualWindow;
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

    QString manualPath() const;
    QPdfDocument* document() const;
    ManualPageView* view() const;
    QLabel* notFoundLabel() const; // visible instead of the view when loading failed
    QWidget* WebBrowser1() const;  // holds everything but the window's margin

    QPdfBookmarkModel* contentsModel() const;
    QTreeView* contentsView() const;
    QPdfSearchModel* searchModel() const;
    QListView* hitsView() const;
    QLineEdit* searchField() const;
    QSpinBox* pageField() const; // the page shown, from 1; typing a number jumps there
    QLabel* pageCountLabel() const;
    QLabel* zoomLabel() const;
    QLabel* hitLabel() const;

    void FormShow();

    // The current search hit (a row of searchModel), -1 before the first.
    int currentHit() const { return hit; }
    void nextHit();
    void previousHit();
    void showHit(int row);
    void showContentsEntry(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setUpViews();
    void connectToolBar();
    void connectSearch();
    void addShortcuts();
    void dockToWorkArea();
    void fitContentsPane();
    void loadManual();
    void search(const QString& text);
    void searchNow(); // a search still waiting for a pause in typing
    void updatePageNumber(int page);
    void updateZoomLabel();
    void updateHitLabel();
    void goToPage(int page);

    std::unique_ptr<Ui::ManualWindow> m_ui;
    QString programFolder;
    QPdfDocument* pdf = nullptr;
    QPdfBookmarkModel* contents = nullptr;
    QPdfSearchModel* hits = nullptr;
    QTimer* searchDelay = nullptr;
    int hit = -1;
};

} // namespace tolvanix::ui
