#pragma once
#include <QString>

// The master-file windows that the maintenance buttons of the look-up and
// search windows open, and who may open them from there.
namespace lookups {

// The access code of the main window's command for a master-file window
// ("8" items, "9" account codes, "10" major categories, "11" departments and
// sections, "12" suppliers); empty for any other window.
QString masterFileAccessCode(const QString& window);

// The name a refusal gives the master file ("Item", "Account Code", ...).
QString masterFileName(const QString& window);

// True when the logged-on user holds that access code. A list of rights that
// cannot be read grants nothing. The window's opener asks it too, whoever
// opens it.
bool mayOpenMasterFile(const QString& window);

} // namespace lookups
