/*
 * Shows a rendered report one page at a time and lets the user move through it, zoom, jump by
 * group and print. setReportSource only stores the report; viewReport, or the first printReport,
 * renders it into the document that the viewer then holds. Page and zoom changes store their new
 * value and call updatePage, which passes document, page and scale to the PageView and sets the
 * page label and buttons. The page index is zero-based inside and counts from 1 in the public
 * methods. Warnings from a render are shown once the page is up.
 */
#include "reporting/viewer.h"

#include "reporting/printing.h"
#include "reporting/progress.h"
#include "ui/failure.h"
#include "ui/msgbox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reporting {

// The sheet of paper on the grey desk.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PageView")); }
    const Document* doc = nullptr;
    int page = 0;
    double scale = 1.0;

    // Sizes the widget to the page at the present scale, rounded to whole pixels: a page of 612 x
    // 792 points at 96 dpi and 100% has the scale 96/72 and becomes 816 x 1056. Without a document
    // it shrinks to a single pixel.
    void relayout()
    {
        if (!doc) {
            resize(1, 1);
            return;
        }
        const QSizeF s = doc->pageSize() * scale;
        resize(int(s.width() + 0.5), int(s.height() + 0.5));
        // A new page often has the same size, and resize then causes no repaint, so it is asked
        // for here.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        if (!doc)
            return;
        // With the painter scaled, paintPage can draw in the page's own units at every zoom.
        p.scale(scale, scale);
        doc->paintPage(p, page);
    }
};

namespace {
// The level is what setZoom takes: 1 and 2 are the fitting zooms, other values are percentages.
struct ZoomChoice { const char* label; int level; };
const ZoomChoice kZooms[] = { { "Page Width", 1 }, { "Whole Page", 2 }, { "50%", 50 }, { "75%", 75 },
                              { "100%", 100 }, { "125%", 125 }, { "150%", 150 }, { "200%", 200 } };
// Pixels left free on each side of the page by the fitting zooms.
constexpr int kDeskMargin = 12;
} // namespace

ReportViewer::ReportViewer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportViewer"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ViewerToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_actPrint = m_toolBar->addAction(tr("&Print..."));
    m_actPrint->setObjectName(QStringLiteral("actPrint"));
    m_toolBar->addSeparator();
    m_actTree = m_toolBar->addAction(tr("Group Tree"));
    m_actTree->setObjectName(QStringLiteral("actGroupTree"));
    m_actTree->setCheckable(true);
    m_toolBar->addSeparator();
    m_actFirst = m_toolBar->addAction(QStringLiteral("|<"));
    m_actFirst->setObjectName(QStringLiteral("actFirstPage"));
    m_actFirst->setToolTip(tr("First page"));
    m_actPrev = m_toolBar->addAction(QStringLiteral("<"));
    m_actPrev->setObjectName(QStringLiteral("actPreviousPage"));
    m_actPrev->setToolTip(tr("Previous page"));
    m_lblPage = new QLabel(this);
    m_lblPage->setObjectName(QStringLiteral("lblPage"));
    m_lblPage->setMinimumWidth(90);
    m_lblPage->setAlignment(Qt::AlignCenter);
    m_toolBar->addWidget(m_lblPage);
    m_actNext = m_toolBar->addAction(QStringLiteral(">"));
    m_actNext->setObjectName(QStringLiteral("actNextPage"));
    m_actNext->setToolTip(tr("Next page"));
    m_actLast = m_toolBar->addAction(QStringLiteral(">|"));
    m_actLast->setObjectName(QStringLiteral("actLastPage"));
    m_actLast->setToolTip(tr("Last page"));
    m_toolBar->addSeparator();
    m_cmbZoom = new QComboBox(this);
    m_cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    for (const ZoomChoice& z : kZooms)
        m_cmbZoom->addItem(QString::fromLatin1(z.label), z.level);
    m_toolBar->addWidget(m_cmbZoom);
    layout->addWidget(m_toolBar);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("ViewerSplitter"));
    m_tree = new QTreeWidget(m_split);
    m_tree->setObjectName(QStringLiteral("GroupTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(120);
    m_area = new QScrollArea(m_split);
    m_area->setObjectName(QStringLiteral("PageArea"));
    m_area->setBackgroundRole(QPalette::Dark);
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_view = new PageView(m_area);
    m_area->setWidget(m_view);
    // The PageView sets its own size in relayout; a resizable widget would be stretched to the
    // area instead.
    m_area->setWidgetResizable(false);
    // The viewport's resize events arrive in eventFilter, which refits the page.
    m_area->viewport()->installEventFilter(this);
    m_split->addWidget(m_tree);
    m_split->addWidget(m_area);
    // Extra width goes to the page area, and the tree keeps its own.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({ 200, 800 });
    layout->addWidget(m_split, 1);

    connect(m_actPrint, &QAction::triggered, this, &ReportViewer::onPrintClicked);
    connect(m_actFirst, &QAction::triggered, this, [this] { showFirstPage(); });
    connect(m_actPrev, &QAction::triggered, this, [this] { showPreviousPage(); });
    connect(m_actNext, &QAction::triggered, this, [this] { showNextPage(); });
    connect(m_actLast, &QAction::triggered, this, [this] { showLastPage(); });
    connect(m_actTree, &QAction::toggled, this, [this](bool on) { m_tree->setVisible(on && m_tree->isEnabled()); });
    // The activated signal comes only from a choice by the user, so setZoom can move the list
    // without being called again through onZoomChosen.
    connect(m_cmbZoom, &QComboBox::activated, this, &ReportViewer::onZoomChosen);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it, int) { onTreeItem(it); });
    // A click and an activation by key may both arrive for one item; the second call just shows
    // the same page again.
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* it, int) { onTreeItem(it); });

    setDisplayGroupTree(true);
    // With no report yet, this disables printing and page navigation and leaves the page label
    // empty.
    updatePage();
}

// The child widgets belong to Qt's parent tree and go with the viewer; the report and the document
// live on if others share them.
ReportViewer::~ReportViewer() = default;

// Takes a new report without rendering it, so the page area is empty until viewReport or
// printReport runs. A null report throws before anything changes, and the former report stays in
// place.
void ReportViewer::setReportSource(std::shared_ptr<Report> report)
{
    if (!report)
        throw ReportError(QStringLiteral("There is no report to show: the report was closed when its window or print "
                                         "finished. Run the report's command again."));
    m_report = std::move(report);
    m_doc.reset();
    m_page = 0;
    m_tree->clear();
    // Needed after the reset above, because the PageView holds a plain pointer to the old document
    // until updatePage replaces it.
    updatePage();
}

void ReportViewer::setZoom(int level)
{
    // 1 and 2 pass as they are, and other levels are held within 25 to 400: 10 becomes 25 and 500
    // becomes 400.
    m_zoom = level == 1 || level == 2 ? level : qBound(25, level, 400);
    const int idx = m_cmbZoom->findData(m_zoom);
    // The list is moved only when it holds the level; 110, for one, can be set but is not among
    // its entries.
    if (idx >= 0)
        m_cmbZoom->setCurrentIndex(idx);
    updatePage();
}

double ReportViewer::scale() const
{
    // A point is 1/72 inch, so at 96 dpi this is 1.333, and a zoom of 150 gives 2.0.
    const double screenPerPoint = logicalDpiX() / 72.0;
    if (!m_doc)
        return screenPerPoint;
    const QSizeF page = m_doc->pageSize();
    const QSize vp = m_area->viewport()->size();
    // The page and a margin on both sides fill the viewport: (840 - 24) / 612 gives 1.333. The
    // lower limit of 0.05 keeps the scale positive when the viewport is narrower than the margins.
    if (m_zoom == 1)
        return qMax(0.05, (vp.width() - 2.0 * kDeskMargin) / page.width());
    // The smaller of the two ratios lets both the width and the height fit.
    if (m_zoom == 2)
        return qMax(0.05, qMin((vp.width() - 2.0 * kDeskMargin) / page.width(), (vp.height() - 2.0 * kDeskMargin) / page.height()));
    return screenPerPoint * m_zoom / 100.0;
}

void ReportViewer::setDisplayGroupTree(bool on)
{
    m_treeWanted = on;
    m_actTree->setChecked(on);
    // Set here as well because the action sends toggled only when its checked state changes.
    m_tree->setVisible(on && m_tree->isEnabled());
}

// Leaves the action's checked state alone, so enabling the tree again brings it back if it was
// shown before.
void ReportViewer::setEnableGroupTree(bool on)
{
    m_tree->setEnabled(on);
    m_actTree->setEnabled(on);
    m_tree->setVisible(on && m_actTree->isChecked());
}

bool ReportViewer::groupTreeShown() const
{
    // Asks isHidden, not isVisible, because the latter is also false as long as the viewer's own
    // window is not on the screen.
    return !m_tree->isHidden() && m_tree->isEnabled();
}

void ReportViewer::viewReport()
{
    if (!m_report)
        throw ReportError(QStringLiteral("There is no report to show."));
    RenderProgress progress(tr("Preparing the report..."), window());
    // If rendering throws, the former document and page are still in place, since they are
    // assigned only afterwards.
    m_doc = m_report->sharedDocument(progress.callback());
    m_page = 0;
    fillTree();
    updatePage();
    // Comes last, so that the page is set up before the message opens. The report's name stands in
    // for an empty title.
    showRenderWarnings(*m_doc, m_report->title().isEmpty() ? m_report->definition().name : m_report->title());
}

int ReportViewer::pageCount() const
{
    return m_doc ? m_doc->pageCount() : 0;
}

// Takes a number counted from 1 and holds it within the document: with 5 pages, 0 shows the first
// and 9 the last, stored as index 4. The previous and next methods rely on this at the ends.
void ReportViewer::showPage(int number)
{
    // Without pages the range 1 to pageCount would be empty, so nothing is done.
    if (!m_doc || m_doc->pageCount() == 0)
        return;
    m_page = qBound(1, number, m_doc->pageCount()) - 1;
    updatePage();
    m_area->verticalScrollBar()->setValue(0);
}

bool ReportViewer::printReport()
{
    if (!m_report)
        throw ReportError(QStringLiteral("There is no report to print."));
    // A document already on view is printed as it is, so paper and screen agree and its warnings
    // are not repeated. Otherwise it is rendered first, as in viewReport; the page index is
    // already 0 from setReportSource.
    if (!m_doc) {
        RenderProgress progress(tr("Preparing the report..."), window());
        m_doc = m_report->sharedDocument(progress.callback());
        fillTree();
        updatePage();
        showRenderWarnings(*m_doc, m_report->title().isEmpty() ? m_report->definition().name : m_report->title());
    }
    const bool done = printDocument(*m_doc, true, 1, m_report->title().isEmpty() ? m_report->definition().name : m_report->title());
    // Once true, it stays true when a later print is cancelled.
    m_printed = m_printed || done;
    return done;
}

void ReportViewer::onPrintClicked()
{
    // Called from Qt's signal handling, which exceptions must not leave, so a failure ends in a
    // message here. Other callers of printReport receive the exception.
    try {
        printReport();
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The report was not printed. %1").arg(ui::failureText(e)), ui::vbCritical);
    }
}

void ReportViewer::onZoomChosen(int index)
{
    // The item's data holds the zoom level; the index is only its place in the list.
    setZoom(m_cmbZoom->itemData(index).toInt());
}

void ReportViewer::onTreeItem(QTreeWidgetItem* item)
{
    // Items store the zero-based page of their group, while showPage counts from 1.
    if (item)
        showPage(item->data(0, Qt::UserRole).toInt() + 1);
}

void ReportViewer::fillTree()
{
    m_tree->clear();
    if (!m_doc)
        return;
    // Adds the nodes of one level and calls itself for their children. It is a std::function
    // because a lambda declared with auto cannot capture itself by name; a null parent means the
    // top level.
    std::function<void(QTreeWidgetItem*, const QList<TreeNode>&)> add = [&](QTreeWidgetItem* parent, const QList<TreeNode>& nodes) {
        for (const TreeNode& n : nodes) {
            auto* it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            it->setText(0, n.label);
            it->setData(0, Qt::UserRole, n.page);
            add(it, n.children);
        }
    };
    add(nullptr, m_doc->tree);
}

// Brings the page view, label and buttons in line with the viewer's state. It has to run after
// each change of document, page, zoom or report, and it is what gives the PageView its current
// document pointer.
void ReportViewer::updatePage()
{
    const int n = pageCount();
    m_view->doc = m_doc.get();
    m_view->page = m_page;
    m_view->scale = scale();
    m_view->relayout();
    m_lblPage->setText(n > 0 ? tr("Page %1 of %2").arg(m_page + 1).arg(n) : QString());
    m_actFirst->setEnabled(n > 0 && m_page > 0);
    m_actPrev->setEnabled(n > 0 && m_page > 0);
    // On the last of 3 pages m_page is 2, which equals n - 1, so next and last are disabled.
    m_actNext->setEnabled(n > 0 && m_page < n - 1);
    m_actLast->setEnabled(n > 0 && m_page < n - 1);
    m_actPrint->setEnabled(m_report != nullptr);
}

bool ReportViewer::eventFilter(QObject* watched, QEvent* e)
{
    // The fitting zooms follow the size of the page area.
    if (watched == m_area->viewport() && e->type() == QEvent::Resize && (m_zoom == 1 || m_zoom == 2))
        updatePage();
    // The resize is only observed; passing it on lets the scroll area handle it as usual.
    return QWidget::eventFilter(watched, e);
}

} // namespace reporting

namespace reporting {

void showRenderWarnings(const Document& doc, const QString& reportName)
{
    if (doc.warnings.isEmpty())
        return;
    QString text = QStringLiteral("%1 printed, but not everything as asked:").arg(reportName);
    // At most 20 warnings are listed to keep the message box readable; 25 warnings give 20 lines
    // and "(and 5 more)".
    const int shown = qMin(int(doc.warnings.size()), 20);
    for (int i = 0; i < shown; ++i)
        text += QStringLiteral("\n- ") + doc.warnings[i];
    if (doc.warnings.size() > shown)
        text += QStringLiteral("\n(and %1 more)").arg(doc.warnings.size() - shown);
    ui::MsgBox(text, ui::vbExclamation, QStringLiteral("Report"));
}

} // namespace reporting
