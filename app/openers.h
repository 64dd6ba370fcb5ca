#pragma once

// Fills the interfaces through which lower layers reach higher ones: the
// log-on component installs the program's schema on a new database and grants
// the first administrator its rights; the windows register their own openers.
void installOpeners();
