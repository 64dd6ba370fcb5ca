#pragma once
// The layout the document list windows share (requisitions, purchase orders,
// stock transfer requests): the toolbar over the list frame with its grid,
// and under it the two filters, "Show Posted ..." and "Show Cancelled ...",
// each beside its frame of From and To dates and Search button, and the
// colour legend. Each window creates its own named controls; this lays them
// out and fills the date frames and the legend.
#include <QColor>
#include <QString>
#include <functional>
#include <initializer_list>

class QAction;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolBar;
class QWidget;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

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

// One kind of document, as its list's commands name, check and change it.
struct Document {
    QString document;                     // "RIV": "Do you want to post RIV #: 7 ?", "No RIV to print."
    QString noun;                         // "request": "No request to post.", "... edit this request because ..."
    QString postWarning, cancelWarning;   // shown before anything is checked
    QString posted, cancelledDone;        // shown after the commit
    QString logName;                      // "Purchase Order": "Posted Purchase Order : 7"
    QString cancelledStatus;              // the stored status of a cancelled document
    std::function<bool()> isCancelled;    // the marked row's document, as listed
    std::function<bool()> isPosted;       // may ask the user and change the document
    // In the caller's transaction: posts or cancels the document when it is
    // still open and returns the status it had.
    std::function<QString(bool post, const QString& number)> change;
    std::function<bool(const QString& status)> isOpen;
    // Whether the document now stands posted (`post`) or cancelled: asked
    // when the change's COMMIT lost its answer.
    std::function<bool(bool post, const QString& number)> changed;
};

// The commands the document list windows share, over the window's own tool
// bar (its keyed buttons by position: 1 New ... 9 Refresh, 11 Post), grid
// (column 0 the row marker, column 1 the number) and the two date filters.
// `load` lists the documents of a status ("1" open, "2" cancelled, "3"
// posted) between two dates as "MM/dd/yyyy" (empty: all); `clear` empties
// the grid to its headings.
class ListCommands {
public:
    using Load = std::function<void(const QString& status, const QString& date1, const QString& date2)>;
    ListCommands(QToolBar* toolbar, controls::FlexGrid* grid, const DateFilter& posted, const DateFilter& cancelled,
                 std::function<void()> clear, Load load);

    // The tool-bar item at a position (1 is the first; separators count), and by key.
    QAction* buttonAt(int position) const;
    QAction* button(const QString& key) const;

    void clearMarks();
    // Without a marked row only New and Refresh are offered; with one every
    // command, New too when `newWithSelection`.
    void offerNoSelection();
    void offerSelection(bool newWithSelection);
    // A click on a listed row marks it and offers its commands.
    void markClicked(bool newWithSelection);
    // The marked row's number (trimmed); empty when the current row carries no marker.
    QString marked() const;
    // Shows the user why a command does nothing and clears the marks.
    void refuse(const QString& text);

    // Lists the open documents again; a failure is shown, not thrown.
    void reloadOpen();
    // "Show Posted ..." and "Show Cancelled ...": one at a time; each lists
    // the open documents and shows its date frame while ticked.
    void postedTicked();
    void cancelledTicked();
    // The frames' Search buttons: the posted or the cancelled documents between the dates.
    void searchPosted();
    void searchCancelled();
    // Refresh: the open documents, both filters off, nothing marked.
    void refresh();
    // Refuses to `verb` ("edit", "post") a cancelled or posted document,
    // saying so; true when it did.
    bool refusedAsDone(const QString& verb, const Document& d);
    // Print: the marked document unless it is cancelled; the user log gets
    // `logText` and its number.
    void print(const Document& d, const std::function<void(const QString& number)>& print, const QString& logText);
    // Post or Cancel of the marked document, in one transaction; the list is
    // read again afterwards.
    void postOrCancel(bool post, const Document& d);

private:
    void search(const QString& status, const DateFilter& f);
    void ticked(const DateFilter& self, const DateFilter& other, void (ListCommands::*otherTicked)());

    QToolBar* m_toolbar;
    controls::FlexGrid* m_grid;
    DateFilter m_posted, m_cancelled;
    std::function<void()> m_clear;
    Load m_load;
};

} // namespace doclist
