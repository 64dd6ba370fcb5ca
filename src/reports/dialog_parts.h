#pragma once
// Pieces the report dialogs share: the server's date as a date, Enter in a
// date picker moving on, the note frame with its information icon, and the
// layout, presetting and check of the date-range dialogs.
#include <QDate>
#include <QList>
#include <QString>

class QGridLayout;
class QGroupBox;
class QWidget;

namespace controls { class DTPicker; }

namespace reports {

// A date text of the run ("mm/dd/yy", "mm/dd/yyyy"); today when it is not a date.
QDate dateOrToday(const QString& text);
// Enter in the picker moves the focus on to the next control, as Tab does.
void enterSendsTab(controls::DTPicker* picker);
// The frame "Messages" with an information icon and the note.
QGroupBox* noteFrame(QWidget* parent, const char* name, const QString& title, const QString& note);

// The date-range dialogs' note frame "fraMessages": the date entered decides
// which transactions the report takes in.
QGroupBox* dateNoteFrame(QWidget* parent);
// The range frame's grid: the start label and picker with `beside` next to
// them, the end label and picker under them. More rows may follow.
QGridLayout* layRange(QGroupBox* frame, QWidget* startLabel, QWidget* start, QWidget* beside, QWidget* endLabel, QWidget* end);
// The date-range dialogs' two columns: `left` from the top, and `buttons`
// from the top with `exportBox` at the foot.
void layRangeDialog(QWidget* dialog, const QList<QWidget*>& left, const QList<QWidget*>& buttons, QWidget* exportBox);
// The range an opener left empty, as "MM/dd/yyyy": the start today, the end
// the start (`endFollowsStart`) or today. Returns today's text.
QString fillRange(QString& start, QString& end, bool endFollowsStart);
// The pickers set to the date texts (today when one is not a date), then
// none of them, `others` with them, later than the server's date.
void presetRange(controls::DTPicker* start, const QString& startText, controls::DTPicker* end, const QString& endText,
                 const QList<controls::DTPicker*>& others = {});
// False, having said "The Start Date must not be greater than End Date.",
// when the end picker is enabled and before the start.
bool rangeInOrder(const controls::DTPicker* start, const controls::DTPicker* end);

} // namespace reports
