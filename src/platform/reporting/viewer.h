#pragma once
// The report viewer control: one page at a time with zoom, page navigation,
// a group tree that jumps to a group's page, and printing.
#include "reporting/report.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace reporting {

class PageView;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    // The report to show; throws ReportError when there is none.
    void setReportSource(std::shared_ptr<Report> report);
    std::shared_ptr<Report> reportSource() const { return m_report; }

    // Zoom level 1 is the page's whole width in the window, 2 the whole page;
    // 25 to 400 is a percentage of the page's printed size.
    void setZoom(int level);
    int zoom() const { return m_zoom; }

    void setDisplayGroupTree(bool on);
    void setEnableGroupTree(bool on);
    bool groupTreeShown() const;

    // Renders the report (with a progress window when it takes long) and
    // shows its first page. Throws ReportError.
    void viewReport();
    // Prints the report through the system print dialog; false when the user
    // cancels it. Throws ReportError naming the printer and the reason.
    bool printReport();
    // Whether the report was printed (or saved in place of a print) since it was set.
    bool printed() const { return m_printed; }

    int currentPage() const { return m_page + 1; }
    int pageCount() const;
    void showPage(int number);
    void showFirstPage() { showPage(1); }
    void showPreviousPage() { showPage(currentPage() - 1); }
    void showNextPage() { showPage(currentPage() + 1); }
    void showLastPage() { showPage(pageCount()); }

    QToolBar* toolBar() const { return m_toolBar; }
    QTreeWidget* groupTree() const { return m_tree; }
    const Document* document() const { return m_doc.get(); }
    // Pixels per point at the present zoom.
    double scale() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    std::shared_ptr<Report> m_report;
    std::shared_ptr<const Document> m_doc; // shared with the report: kept however the report changes
    int m_page = 0;
    bool m_printed = false;
    int m_zoom = 1;
    bool m_treeWanted = true;
    QToolBar* m_toolBar;
    QAction* m_actPrint;
    QAction* m_actFirst;
    QAction* m_actPrev;
    QAction* m_actNext;
    QAction* m_actLast;
    QAction* m_actTree;
    QLabel* m_lblPage;
    QComboBox* m_cmbZoom;
    QSplitter* m_split;
    QTreeWidget* m_tree;
    QScrollArea* m_area;
    PageView* m_view;

    void updatePage();
    void fillTree();
    void onPrintClicked();
    void onZoomChosen(int index);
    void onTreeItem(QTreeWidgetItem* item);
};

// Tells the user, in one message, what the render printed otherwise than the
// file asks (barcode values that cannot be encoded); nothing when all printed.
void showRenderWarnings(const Document& doc, const QString& reportName);

} // namespace reporting
