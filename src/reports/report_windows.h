#pragma once
// What the report windows share: capitals typed into code boxes, the
// account and department look-ups, the existence check, the date check, and
// the schedule report chosen by the account's life.
#include <QDate>
#include <QString>

#include <functional>

class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace controls { class DTPicker; }

namespace reports {

// Enter (or Return) pressed in the control runs the action instead.
void onEnter(QWidget* control, std::function<void()> action);
// The header frame of a report window: its title and its description.
QFrame* headerFrame(QWidget* parent, const QString& title, const QString& description);

// A code row: the code box (capitals, 20 characters, the focus colours, Enter
// runs the look-up), the "..." button that runs it too, and the name box.
QHBoxLayout* codeRow(QLineEdit* code, QPushButton* button, QLineEdit* name, const std::function<void()>& lookUp);
// "&PRINT" and "&CLOSE" at the right.
QHBoxLayout* buttonRow(QPushButton* print, QPushButton* close);

// Every character typed into the box becomes its capital.
void typedInCapitals(QLineEdit* box);
// Select-all and light yellow on focus, the window colour when it leaves.
void highlightOnFocus(QLineEdit* box);
// The focus moves on from the control, as the Tab key moves it.
void moveOn(QWidget* from);

// The account look-up of the report windows: the shared look-up with the
// trimmed code; unless exactly one account matches, the code look-up window
// filtered by the typed text. Found or picked: the boxes show code and name
// and the focus moves on (true). Nothing picked: "No account code selected."
// and the focus back in the code box (false).
bool lookUpAccount(QLineEdit* code, QLineEdit* name);
// The same for a department ("No department selected.").
bool lookUpDepartment(QLineEdit* code, QLineEdit* name);

// The print check of an account code: a blank code is "left blank"; a code
// the account table does not hold is told twice (the check's own message,
// then the window's). True when the code exists.
bool accountChecked(const QString& code);
// False, with the "Invalid Acquisition Dates" message, when the second date
// lies before the first.
bool datesInOrder(const controls::DTPicker* first, const controls::DTPicker* second);

// The log-on server date, today when it is no date.
QDate serverDate();

// The schedule reports by the account's life ("5", "10", "15", "25"):
// "\Depr_5Years.rpt" ... for depreciation values, "\BV_5Years.rpt" ... for
// book values; empty for any other life.
enum class Figures { DepreciationValues, BookValues };
QString scheduleFile(Figures figures, const QString& life);
// Prints the account's schedule report for the two dates with the viewer
// caption. A life without a report file is told, naming the account and the
// life, and nothing is opened.
void printSchedule(Figures figures, const QString& account, const QDate& from, const QDate& to, const QString& caption);

} // namespace reports
