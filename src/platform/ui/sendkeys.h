#pragma once
#include <QString>

namespace ui {

// Sends key strokes in the script-host notation ("{TAB}", "+{TAB}", "{ENTER}",
// "{F4}", "abc") to the control that has the focus. {TAB} moves the focus to
// the next control in tab order.
void SendKeys(const QString& keys, bool wait = false);

} // namespace ui
