// The document list windows' shared layout (document_list.h).
#include "foundation/document_list.h"

#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "db/connection.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace doclist {

namespace {

// Adding the widgets to the frame's layout also makes them children of the frame, so hiding the
// frame hides the whole row.
void dateRow(const DateFilter& f)
{
    // In a dialog, Enter presses an auto-default button; without this, Enter in another field
    // could start a search.
    f.search->setAutoDefault(false);
    auto* l = new QHBoxLayout(f.frame);
    l->addWidget(new QLabel(QStringLiteral("From"), f.frame));
    l->addWidget(f.from);
    l->addWidget(new QLabel(QStringLiteral("To"), f.frame));
    l->addWidget(f.to);
    l->addWidget(f.search);
}

} // namespace

// Meant to run once for a window: a Qt widget keeps the layout it already has and does not take a
// second one.
void layOut(QWidget* form, QToolBar* toolbar, QGroupBox* list, QWidget* grid, const DateFilter& posted,
            const DateFilter& cancelled, QGroupBox* legend, std::initializer_list<LegendEntry> entries)
{
    dateRow(posted);
    dateRow(cancelled);

    auto* lg = new QHBoxLayout(legend);
    for (const LegendEntry& e : entries) {
        auto* square = new QLabel(legend);
        square->setFixedSize(16, 16);
        square->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(e.colour.name()));
        lg->addWidget(square);
        lg->addWidget(new QLabel(QLatin1String(e.text), legend));
    }

    auto* gl = new QVBoxLayout(list);
    // This makes the list frame the grid's parent, which is where reloadOpen and search look for
    // the note.
    gl->addWidget(grid);
    // What the dates of a posted or cancelled search leave out.
    auto* note = new QLabel(list);
    // The note is found again by this name alone, so it must stay the same as in reloadOpen and
    // search.
    note->setObjectName(QStringLiteral("lblDateRangeNote"));
    note->setWordWrap(true);
    gl->addWidget(note);
    auto* filters = new QVBoxLayout;
    filters->addWidget(posted.show);
    filters->addWidget(cancelled.show);
    auto* frames = new QVBoxLayout;
    frames->addWidget(posted.frame);
    frames->addWidget(cancelled.frame);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(filters);
    bottom->addLayout(frames);
    bottom->addStretch();
    bottom->addWidget(legend);
    auto* layout = new QVBoxLayout(form);
    layout->addWidget(toolbar);
    // The stretch of 1 gives the list all the extra height when the window grows.
    layout->addWidget(list, 1);
    layout->addLayout(bottom);
}

namespace {
const QString kTitle = QStringLiteral("Message");
const QString kMarker = QStringLiteral("---->");
} // namespace

// The filters are copied, but the widgets they point to are not owned here and must outlive this
// object.
ListCommands::ListCommands(QToolBar* toolbar, controls::FlexGrid* grid, const DateFilter& posted,
                           const DateFilter& cancelled, std::function<void()> clear, Load load)
    : m_toolbar(toolbar), m_grid(grid), m_posted(posted), m_cancelled(cancelled), m_clear(std::move(clear)),
      m_load(std::move(load))
{
}

// Positions count from 1, so 1 answers the first action, while 0 or a position past the end
// answers null.
QAction* ListCommands::buttonAt(int position) const
{
    const QList<QAction*> all = m_toolbar->actions();
    return position >= 1 && position <= all.size() ? all[position - 1] : nullptr;
}

// The key is the action's object name, and the action must be a child of the toolbar to be found.
QAction* ListCommands::button(const QString& key) const { return m_toolbar->findChild<QAction*>(key); }

void ListCommands::clearMarks()
{
    // Row 0 holds the headings, so the marks start at row 1.
    for (int r = 1; r < m_grid->Rows(); ++r)
        m_grid->setTextMatrix(r, 0, QString());
}

void ListCommands::offerNoSelection()
{
    // The toolbar needs at least eleven actions, as the results of buttonAt are used without a
    // null test. Everything is switched off first, then Refresh and New are switched back on.
    for (int p = 2; p <= 11; ++p)
        buttonAt(p)->setEnabled(false);
    buttonAt(9)->setEnabled(true);
    buttonAt(1)->setEnabled(true);
}

void ListCommands::offerSelection(bool newWithSelection)
{
    for (int p = 2; p <= 11; ++p)
        buttonAt(p)->setEnabled(true);
    buttonAt(1)->setEnabled(newWithSelection);
}

void ListCommands::markClicked(bool newWithSelection)
{
    // Old marks go first, so at most one row carries the marker. A click on the headings or on a
    // row without a number leaves none.
    clearMarks();
    const int r = m_grid->Row();
    if (r >= 1 && !m_grid->TextMatrix(r, 1).trimmed().isEmpty()) {
        m_grid->setTextMatrix(r, 0, kMarker);
        offerSelection(newWithSelection);
    }
}

// Looks only at the grid's current row: a marker on another row does not count, and the answer is
// then empty.
QString ListCommands::marked() const
{
    const int r = m_grid->Row();
    if (r < 1 || m_grid->TextMatrix(r, 0).trimmed().isEmpty())
        return {};
    return m_grid->TextMatrix(r, 1).trimmed();
}

void ListCommands::refuse(const QString& text)
{
    ui::MsgBox(text, ui::vbExclamation, kTitle);
    clearMarks();
}

void ListCommands::reloadOpen()
{
    // The note counts what a dated search left out, which no longer applies to the list of open
    // documents.
    if (QWidget* list = m_grid->parentWidget())
        if (auto* note = list->findChild<QLabel*>(QStringLiteral("lblDateRangeNote")))
            note->clear();
    try {
        m_clear();
        m_load(QStringLiteral("1"), QString(), QString());
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

// With Posted ticked, ticking Cancelled unticks Posted and runs postedTicked. That inner call
// finds its own box unticked, so it goes no deeper; it reloads the list and hides the Posted
// frame. The outer call then reloads again and shows the Cancelled frame.
void ListCommands::ticked(const DateFilter& self, const DateFilter& other, void (ListCommands::*otherTicked)())
{
    if (self.show->isChecked() && other.show->isChecked()) {
        // Unticking in code emits no clicked signal, so the other filter's handler is called
        // directly afterwards.
        other.show->setChecked(false);
        (this->*otherTicked)();
    }
    reloadOpen();
    self.frame->setVisible(self.show->isChecked());
}

void ListCommands::postedTicked() { ticked(m_posted, m_cancelled, &ListCommands::cancelledTicked); }

void ListCommands::cancelledTicked() { ticked(m_cancelled, m_posted, &ListCommands::postedTicked); }

void ListCommands::search(const QString& status, const DateFilter& f)
{
    auto* note = m_grid->parentWidget() ? m_grid->parentWidget()->findChild<QLabel*>(QStringLiteral("lblDateRangeNote"))
                                        : nullptr;
    if (note)
        note->clear();
    // The documents listed over all dates, then those of the dates chosen:
    // the note under the list says how many the dates leave out.
    const auto listed = [this] {
        int n = 0;
        for (int r = 1; r < m_grid->Rows(); ++r)
            if (!m_grid->TextMatrix(r, 1).trimmed().isEmpty())
                ++n;
        return n;
    };
    try {
        int all = 0;
        if (note) {
            // The wide load comes first so that the grid ends up showing the chosen dates. Without
            // a note its count would have no use, so it is skipped.
            m_load(status, QStringLiteral("01/01/1900"), QStringLiteral("12/31/2999"));
            all = listed();
        }
        m_load(status, vb::MdyText(f.from->Value()), vb::MdyText(f.to->Value()));
        // With 12 documents over all dates and 9 in the chosen range, the note reports 3. This
        // holds only if each load replaces the rows of the one before.
        const int hidden = all - listed();
        if (note && hidden > 0)
            note->setText(QStringLiteral("%1 %2 document(s) dated outside %3 to %4 are not listed: widen the dates "
                                         "and Search to see them.")
                              .arg(hidden)
                              .arg(status == QLatin1String("2") ? QStringLiteral("cancelled") : QStringLiteral("posted"))
                              .arg(vb::MdyText(f.from->Value()), vb::MdyText(f.to->Value())));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
    }
}

void ListCommands::searchPosted() { search(QStringLiteral("3"), m_posted); }

void ListCommands::searchCancelled() { search(QStringLiteral("2"), m_cancelled); }

void ListCommands::refresh()
{
    reloadOpen();
    for (const DateFilter* f : { &m_posted, &m_cancelled }) {
        if (f->show->isChecked()) {
            // The box is unticked before its handler runs, so that the handler hides the date
            // frame and lists the open documents.
            f->show->setChecked(false);
            f == &m_posted ? postedTicked() : cancelledTicked();
        }
    }
    clearMarks();
    offerNoSelection();
}

namespace {
QString alreadyDone(const QString& verb, const Document& d, bool cancelled)
{
    return QStringLiteral("You can no longer %1 this %2 because it was already %3.")
        .arg(verb, d.noun, cancelled ? QStringLiteral("cancelled") : QStringLiteral("posted"));
}
} // namespace

bool ListCommands::refusedAsDone(const QString& verb, const Document& d)
{
    // Cancelled is tested first because isPosted may ask the user and change the document, which
    // must not happen to a cancelled one.
    if (d.isCancelled())
        refuse(alreadyDone(verb, d, true));
    else if (d.isPosted())
        refuse(alreadyDone(verb, d, false));
    else
        return false;
    return true;
}

void ListCommands::print(const Document& d, const std::function<void(const QString& number)>& print, const QString& logText)
{
    const QString verb = QStringLiteral("print");
    // Only a cancelled document is refused; a posted one can still be printed.
    if (d.isCancelled())
        return refuse(alreadyDone(verb, d, true));
    const QString number = marked();
    if (number.isEmpty())
        return refuse(QStringLiteral("No %1 to %2.").arg(d.document, verb));
    print(number);
    clearMarks();
    // Logged after the print callback returns, so a callback that throws leaves no entry. The
    // number is appended directly, so logText must bring its own separator.
    SaveUserLog(logText + number);
}

void ListCommands::postOrCancel(bool post, const Document& d)
{
    const QString verb = post ? QStringLiteral("post") : QStringLiteral("cancel");
    ui::MsgBox(post ? d.postWarning : d.cancelWarning, ui::vbInformation, QStringLiteral("Warning"));
    // Words the refusal from the status found in the database: the cancelled status reads
    // "cancelled", any other reads "posted".
    const auto already = [&](const QString& status) { return alreadyDone(verb, d, status == d.cancelledStatus); };
    // This check goes by the row as listed and spares the user a pointless question; the status
    // returned by change decides in the end.
    if (refusedAsDone(verb, d))
        return;
    const QString number = marked();
    if (number.isEmpty())
        return refuse(QStringLiteral("No %1 to %2.").arg(d.noun, verb));
    if (ui::MsgBox(QStringLiteral("Do you want to %1 %2 #: ").arg(verb, d.document) + number + QStringLiteral(" ?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) != ui::vbYes)
        return;

    // The document changes only from the status it has while open; one
    // posted or cancelled on another workstation since the list was read is
    // left as it is.
    QString was;
    try {
        db::Transaction t(*gConn);
        was = d.change(post, number);
        // An entry is written only when the document was still open, so finding it already posted
        // or cancelled logs nothing.
        if (d.isOpen(was))
            SaveUserLog((post ? QStringLiteral("Posted ") : QStringLiteral("Cancelled ")) + d.logName
                        + QStringLiteral(" : ") + number);
        // The isOpen test matters when the commit's outcome is in doubt: a document that someone
        // else had already posted also stands posted, but this call did not do it.
        if (d.changed)
            t.commit([&](db::Connection& c) { return d.isOpen(was) && d.changed(post, number); });
        else
            t.commit();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, kTitle);
        return;
    }
    if (d.isOpen(was))
        ui::MsgBox(post ? d.posted : d.cancelledDone, ui::vbInformation, kTitle);
    else
        ui::MsgBox(already(was), ui::vbExclamation, kTitle);
    // Also runs when the document was no longer open, so the list catches up with the other
    // workstation's change. A failure returns earlier and leaves the list as it was.
    reloadOpen();
}

} // namespace doclist
