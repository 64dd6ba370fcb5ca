/*
 * Builds the shared parts of the report windows and runs the steps behind them. A code row ties
 * its box and button to one look-up action, which tries the shared look-up first and falls back to
 * the modal pick window; either way the code and name boxes are filled before the focus moves on.
 * The print checks tell the user what is wrong themselves and return false, so a caller only has
 * to stop. Printing a schedule turns the account's life into a report file name and hands that to
 * the report output.
 */
#include "reports/report_windows.h"

#include "controls/dtpicker.h"
#include "foundation/cls_global.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Report.h"
#include "lookups/frmCodeLookUp.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString kMessage = QStringLiteral("Message");

// The filter casts what it watches to a widget without a check, so it may be installed on widgets
// only. It returns false for every event, so the box still does its own focus handling after the
// colours are set.
class FocusColours : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::FocusIn) {
            SelectAllText(box);
            HighlightTextBox(box);
        } else if (event->type() == QEvent::FocusOut) {
            RestoreTextBoxColor(box);
        }
        return false;
    }
};

class EnterAction : public QObject {
public:
    EnterAction(QObject* parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (ui::isEnterKey(key)) {
                m_action();
                // The key is swallowed here, so neither the control nor a default button of the
                // dialog acts on the same Enter.
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// The code look-up window on a list, filtered by the typed text.
bool pickFromLookUp(const QString& object, const QString& caption, QLineEdit* code, QLineEdit* name, const QString& none)
{
    // There is one shared window, so its list type, caption and filter are set anew on each call,
    // before it is shown. Type "1" loads accounts; any other type loads departments.
    frmCodeLookUp& f = frmCodeLookUp::instance();
    f.Object = object;
    f.ensureLoaded();
    f.lblFormName->setText(caption);
    if (object == QLatin1String("1"))
        f.Load_Account(code->text().trimmed());
    else
        f.Load_Department(code->text().trimmed());
    f.showModal();
    // With nothing picked both boxes keep their text, and the focus returns to the code so the
    // user can correct it.
    if (!f.Selected) {
        ui::MsgBox(none, ui::vbExclamation, kMessage);
        code->setFocus();
        return false;
    }
    code->setText(f.SelectedCode);
    name->setText(f.SelectedDescription);
    moveOn(code);
    return true;
}

} // namespace

void onEnter(QWidget* control, std::function<void()> action)
{
    QWidget* target = control;
    // A date picker's keys arrive at its inner date edit, so a filter on the picker itself would
    // not see Enter.
    if (auto* picker = qobject_cast<controls::DTPicker*>(control))
        target = picker->dateEdit();
    // The control is the filter's parent, so the filter and the action it holds are deleted with
    // it. Whatever the action captures must live as long as the control.
    target->installEventFilter(new EnterAction(target, std::move(action)));
}

QFrame* headerFrame(QWidget* parent, const QString& title, const QString& description)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("fraHeader"));
    frame->setFrameShape(QFrame::StyledPanel);
    // Without this the frame would not paint the white set in its palette below.
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);
    auto* t = new QLabel(title, frame);
    t->setObjectName(QStringLiteral("lblTitle"));
    QFont f = t->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    t->setFont(f);
    auto* d = new QLabel(description, frame);
    d->setObjectName(QStringLiteral("lblDescription"));
    d->setWordWrap(true);
    auto* lay = new QVBoxLayout(frame);
    lay->addWidget(t);
    lay->addWidget(d);
    return frame;
}

// The row is returned without a parent; the caller must add it to a layout. The look-up is copied
// into both the Enter filter and the button's connection, so the caller's function object need not
// outlive the call.
QHBoxLayout* codeRow(QLineEdit* code, QPushButton* button, QLineEdit* name, const std::function<void()>& lookUp)
{
    code->setMaxLength(20);
    button->setText(QStringLiteral("..."));
    button->setFixedWidth(28);
    // In a dialog an auto-default button could be pressed by Enter from another control.
    button->setAutoDefault(false);
    name->setReadOnly(true);
    name->setMinimumWidth(260);
    typedInCapitals(code);
    highlightOnFocus(code);
    onEnter(code, lookUp);
    QObject::connect(button, &QPushButton::clicked, button, lookUp);
    auto* row = new QHBoxLayout;
    row->addWidget(code);
    row->addWidget(button);
    row->addWidget(name, 1);
    return row;
}

QHBoxLayout* buttonRow(QPushButton* print, QPushButton* close)
{
    print->setText(QStringLiteral("&PRINT"));
    close->setText(QStringLiteral("&CLOSE"));
    print->setAutoDefault(false);
    close->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(print);
    row->addWidget(close);
    return row;
}

void typedInCapitals(QLineEdit* box)
{
    // textEdited is sent for the user's edits but not for setText, so writing the capitals back
    // does not call this again.
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end. Restoring it lets the user type in the middle of a
        // code: "AB" with "x" typed between becomes "AXB" with the cursor still after the X.
        const int at = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(at);
    });
}

void highlightOnFocus(QLineEdit* box) { box->installEventFilter(new FocusColours(box)); }

void moveOn(QWidget* from)
{
    QWidget* next = from->nextInFocusChain();
    int guard = 0;
    // The focus chain is a ring, so coming back to the start means no other control can take the
    // focus, and it stays put. Skipped are the control's own children, such as an inner editor,
    // and controls that are hidden, disabled, outside the Tab order or in another window. The
    // guard ends the walk after 500 steps.
    while (next && next != from && guard++ < 500
           && (from->isAncestorOf(next) || !next->isVisibleTo(from->window()) || !next->isEnabled()
               || !(next->focusPolicy() & Qt::TabFocus) || next->window() != from->window()))
        next = next->nextInFocusChain();
    if (next && next != from)
        next->setFocus(Qt::TabFocusReason);
}

bool lookUpAccount(QLineEdit* code, QLineEdit* name)
{
    cls_global& lookup = gLookup();
    if (lookup.Account_Found(code->text().trimmed())) {
        // The look-up object is shared and holds its last match, so both values are read at once.
        // The code box takes the stored code in place of the typed one.
        name->setText(lookup.Account());
        code->setText(lookup.AccountCode());
        moveOn(code);
        return true;
    }
    return pickFromLookUp(QStringLiteral("1"), QStringLiteral("Account Codes Listing"), code, name,
                          QStringLiteral("No account code selected."));
}

bool lookUpDepartment(QLineEdit* code, QLineEdit* name)
{
    cls_global& lookup = gLookup();
    // Setting 16 is passed along with the code, so the match depends on it as well as on the typed
    // text.
    if (lookup.Department_Found(code->text().trimmed(), gSetting16Value)) {
        name->setText(lookup.department());
        code->setText(lookup.DepartmentID());
        moveOn(code);
        return true;
    }
    return pickFromLookUp(QStringLiteral("6"), QStringLiteral("Departments Listing"), code, name,
                          QStringLiteral("No department selected."));
}

bool accountChecked(const QString& code)
{
    // The code is tested as given: one made of spaces is not empty and goes on to the existence
    // check, so callers trim first if they want it told as blank.
    if (code.isEmpty()) {
        ui::MsgBox(QStringLiteral("Account code is left blank."), ui::vbExclamation, kMessage);
        return false;
    }
    if (!AccountCodeExists(code)) {
        ui::MsgBox(QStringLiteral("Account code ") + code + QStringLiteral(" does not exist."), ui::vbExclamation, kMessage);
        return false;
    }
    return true;
}

bool datesInOrder(const controls::DTPicker* first, const controls::DTPicker* second)
{
    // Equal dates pass, so a report can cover a single day.
    if (second->Value() < first->Value()) {
        ui::MsgBox(QStringLiteral("The beginning date should not be later than to the ending date."), ui::vbExclamation,
                   QStringLiteral("Invalid Acquisition Dates"));
        return false;
    }
    return true;
}

QDate serverDate()
{
    const QDate d = vb::CDate(gServerDate);
    return d.isValid() ? d : QDate::currentDate();
}

// The life is matched as exact text. Book values with "10" give "\BV_10Years.rpt"; "7", "010" or
// an empty life give an empty name, which the caller must test before printing.
QString scheduleFile(Figures figures, const QString& life)
{
    for (const char* l : { "5", "10", "15", "25" })
        if (life == QLatin1String(l))
            return QStringLiteral("\\%1_%2Years.rpt")
                .arg(figures == Figures::DepreciationValues ? QStringLiteral("Depr") : QStringLiteral("BV"), life);
    return {};
}

void printSchedule(Figures figures, const QString& account, const QDate& from, const QDate& to, const QString& caption)
{
    const QString life = GetCategoryLife(account);
    const QString file = scheduleFile(figures, life);
    if (file.isEmpty()) {
        // Only lives of 5, 10, 15 and 25 years have a schedule report.
        ui::MsgBox(QStringLiteral("There is no %1 report for account %2, whose life is %3. Reports exist for lives of 5, "
                                  "10, 15 and 25 years.")
                       .arg(figures == Figures::DepreciationValues ? QStringLiteral("depreciation value")
                                                                   : QStringLiteral("book value"),
                            account.trimmed().isEmpty() ? QStringLiteral("(none)") : account.trimmed(),
                            life.isEmpty() ? QStringLiteral("not set") : QStringLiteral("%1 years").arg(life)),
                   ui::vbExclamation, kMessage);
        return;
    }
    ReportOutput how;
    how.caption = caption;
    how.outsideAllowed = false;
    // The order of the values is fixed: company, address, account, first date, second date. Both
    // dates go as month-day-year text.
    OutputReport(file, { gCompanyName.toUpper(), gHospAddress, account, vb::MdyText(from), vb::MdyText(to) }, how);
}

} // namespace reports
