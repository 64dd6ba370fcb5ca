/*
 * Building blocks for the report dialogs, from frames and layouts to the handling of a date range.
 * For a range, fillRange replaces blank texts, presetRange puts the texts into the pickers through
 * dateOrToday, and rangeInOrder checks what the user left there. The functions keep no state
 * between calls; presetRange takes its upper limit from the global gServerDate2. Widgets and
 * layouts get a Qt parent, which deletes them.
 */
#include "reports/dialog_parts.h"

#include "controls/dtpicker.h"
#include "foundation/globals.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace reports {

namespace {

// Enter acts as Tab: the focus moves to the next control after the picker
// (the picker's own parts are passed over).
class EnterToTab : public QObject {
public:
    // Made a child of the picker, so the filter is deleted with it and m_picker does not outlive
    // its target.
    explicit EnterToTab(QWidget* picker) : QObject(picker), m_picker(picker) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (ui::isEnterKey(key)) {
                QWidget* next = m_picker->nextInFocusChain();
                int guard = 0;
                // Walks the focus chain past the picker's own parts and past controls that are
                // hidden, disabled, not reachable by Tab or in another window. The chain is a
                // ring, so coming back to the picker means nothing was found; the guard ends the
                // walk after 500 steps in any case.
                while (next && next != m_picker && guard++ < 500
                       && (m_picker->isAncestorOf(next) || !next->isVisible() || !next->isEnabled()
                           || !(next->focusPolicy() & Qt::TabFocus) || next->window() != m_picker->window()))
                    next = next->nextInFocusChain();
                if (next && next != m_picker)
                    next->setFocus(Qt::TabFocusReason);
                // Enter is consumed even when no next control was found, so it does not go on to
                // the date edit.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_picker;
};

} // namespace

QDate dateOrToday(const QString& text)
{
    const QDate d = vb::CDate(text.trimmed());
    // Today here is the workstation's date, not the server's.
    return d.isValid() ? d : QDate::currentDate();
}

void enterSendsTab(controls::DTPicker* picker)
{
    // The filter sits on the inner date edit, which receives the keys, but is given the whole
    // picker to step over.
    picker->dateEdit()->installEventFilter(new EnterToTab(picker));
}

QGroupBox* noteFrame(QWidget* parent, const char* name, const QString& title, const QString& note)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(name));
    auto* icon = new QLabel(frame);
    icon->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* text = new QLabel(note, frame);
    text->setWordWrap(true);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    return frame;
}

QGroupBox* dateNoteFrame(QWidget* parent)
{
    return noteFrame(parent, "fraMessages", QStringLiteral("Messages"),
                     QStringLiteral("NOTE: The Date Entered Determines  the date of transaction to be  "
                                    "included in the report."));
}

QGridLayout* layRange(QGroupBox* frame, QWidget* startLabel, QWidget* start, QWidget* beside, QWidget* endLabel, QWidget* end)
{
    auto* grid = new QGridLayout(frame);
    grid->addWidget(startLabel, 0, 0);
    grid->addWidget(start, 0, 1);
    grid->addWidget(beside, 0, 2);
    grid->addWidget(endLabel, 1, 0);
    grid->addWidget(end, 1, 1);
    return grid;
}

void layRangeDialog(QWidget* dialog, const QList<QWidget*>& left, const QList<QWidget*>& buttons, QWidget* exportBox)
{
    auto* leftColumn = new QVBoxLayout;
    for (QWidget* w : left)
        leftColumn->addWidget(w);
    // The stretch takes up spare height, so the widgets stay at the top when the dialog grows.
    leftColumn->addStretch(1);
    auto* options = new QVBoxLayout;
    for (QWidget* b : buttons)
        options->addWidget(b);
    options->addStretch(1);
    options->addWidget(exportBox);
    auto* lay = new QHBoxLayout(dialog);
    lay->addLayout(leftColumn, 1);
    lay->addLayout(options);
}

QString fillRange(QString& start, QString& end, bool endFollowsStart)
{
    const QString today = vb::MdyText(QDate::currentDate());
    // The start is filled first because the end may copy it. With start "03/05/2024" and an empty
    // end, the end becomes "03/05/2024" when endFollowsStart is set, otherwise today.
    if (start.isEmpty())
        start = today;
    if (end.isEmpty())
        end = endFollowsStart ? start : today;
    return today;
}

void presetRange(controls::DTPicker* start, const QString& startText, controls::DTPicker* end, const QString& endText,
                 const QList<controls::DTPicker*>& others)
{
    QList<controls::DTPicker*> all = { start, end };
    all += others;
    // The range first, so that the values below are not cut to an old maximum.
    for (controls::DTPicker* p : all)
        p->setMaxDate(QDate(9999, 12, 31));
    start->setValue(dateOrToday(startText));
    end->setValue(dateOrToday(endText));
    // The limit goes on after the values. The pickers in `others` get the limit but no new value.
    const QDate server = dateOrToday(gServerDate2);
    for (controls::DTPicker* p : all)
        p->setMaxDate(server);
}

bool rangeInOrder(const controls::DTPicker* start, const controls::DTPicker* end)
{
    // Equal dates pass, giving a range of one day. A disabled end picker is not compared at all.
    if (end->isEnabled() && start->Value() > end->Value()) {
        ui::MsgBox(QStringLiteral("The Start Date must not be greater than End Date."), ui::vbExclamation);
        return false;
    }
    return true;
}

} // namespace reports
