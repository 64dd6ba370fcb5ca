#pragma once
// Pieces the report dialogs share: the server's date as a date, Enter in a
// date picker moving on, and the note frame with its information icon.
#include <QDate>
#include <QString>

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

} // namespace reports
