#pragma once
// The frame every master-file window shares: the caption "BUILD FILE", a
// heading label and a note, a tab control with a "List" page and an
// "Add/Edit" page of which one is enabled at a time, the refusal to go back
// to the list while an entry is under way, the opener under the window's
// class name, and the report of a failed save.
#include "foundation/formopen.h"
#include "lookups/masterfiles.h"

#include <QString>
#include <QVariantMap>
#include <exception>
#include <functional>

namespace controls { class FlexGrid; }
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace masters {

// The caption of every master-file window, also the title of some messages.
QString frameCaption();

// The heading band: the heading label (bold, larger) and the note under it.
QWidget* headingBand(QWidget* parent, QLabel* heading, QLabel* note);

// Adds the "List" and "Add/Edit" pages to a tab control.
void addFramePages(QTabWidget* tabs, QWidget* listPage, QWidget* entryPage);
// Enables and selects the "List" page (page 0) and disables "Add/Edit" (page 1).
void showListPage(QTabWidget* tabs);
// Disables the "List" page, enables and selects "Add/Edit".
void showEntryPage(QTabWidget* tabs);
// While `entryUnderWay` answers true, choosing the "List" page shows "Click
// on Cancel button first.", selects "Add/Edit" again and puts the focus on
// `cancel` when it is enabled.
void guardListPage(QTabWidget* tabs, std::function<bool()> entryUnderWay, QPushButton* cancel);

// The list's buttons while no entry is under way: Add and Edit are
// offered, Save and Cancel are not.
struct ListButtons {
    QPushButton* add;
    QPushButton* edit;
    QPushButton* save;
    QPushButton* cancel;
};
void offerList(const ListButtons& b);

// Letters typed into the box become capitals (pasted text keeps its case).
void capitalsWhenTyped(QLineEdit* box);
// Only the characters `allowed` accepts (and keys below the space
// character, such as Backspace and Enter) reach the box when typed.
void acceptTyped(QLineEdit* box, std::function<bool(QChar)> allowed);

// The grid's rows (heading and data) are 300 twips high.
void setGridRowHeight(controls::FlexGrid* grid);

// Writes a user-log line of a view; a failure is reported, never thrown.
void logView(const QString& text);

// Reports a failed user action: the window's own text (with "%1" for the
// reason when it has one) in a message box, the detail in the log.
void showFailure(const std::exception& e, const QString& text, int style, const QString& title);

// After an add whose transaction failed with `saveError` and was rolled
// back: true when `stored` answers that another workstation stored the same
// code in between (the caller refuses the code as taken). Otherwise the
// failure is reported as showFailure does and false returned; when asking
// fails too, its reason is reported after the save's, never dropped.
bool storedMeanwhile(const std::exception& saveError, const std::function<bool()>& stored, const QString& text,
                     int style, const QString& title);

// Shows the one shared window of a master file, modally unless the caller
// asks for it modeless ("Modal" false: the item master opened beside the
// pending requisition lines); the next opening starts as laid out.
template <class T>
void openModal(const QVariantMap& args)
{
    openers::showForm<T>(args, true);
}

// Registers a master-file window's opener under its class name.
template <class T>
struct OpenerRegistrar {
    explicit OpenerRegistrar(const char* className)
        : r(QLatin1String(className), [](const QVariantMap& args) { openModal<T>(args); }, guard(className))
    {
    }
    // The window's access code, where the master files have one.
    static openers::Guard guard(const char* className)
    {
        const QString code = lookups::masterFileAccessCode(QLatin1String(className));
        if (code.isEmpty())
            return {};
        return openers::accessCode(code, QStringLiteral("%1 master file").arg(lookups::masterFileName(QLatin1String(className))));
    }
    openers::Registrar r;
};

} // namespace masters
