#pragma once

// Fills the opener interfaces through which lower layers open the windows
// of higher ones (start-up opens the main window, a search window opens a
// master file).
void installOpeners();
