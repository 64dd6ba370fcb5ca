#pragma once
// The layout the document list windows share (requisitions, purchase orders,
// stock transfer requests): the toolbar over the list frame with its grid,
// and under it the two filters, "Show Posted ..." and "Show Cancelled ...",
// each beside its frame of From and To dates and Search button, and the
// colour legend. Each window creates its own named controls; this lays them
// out and fills the date frames and the legend.
#include <QColor>
#include <initializer_list>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolBar;
class QWidget;
namespace controls { class DTPicker; }

namespace doclist {

struct DateFilter {
    QCheckBox* show;
    QGroupBox* frame;
    controls::DTPicker* from;
    controls::DTPicker* to;
    QPushButton* search;
};

struct LegendEntry {
    QColor colour;
    const char* text;
};

void layOut(QWidget* form, QToolBar* toolbar, QGroupBox* list, QWidget* grid, const DateFilter& posted,
            const DateFilter& cancelled, QGroupBox* legend, std::initializer_list<LegendEntry> entries);

} // namespace doclist
