#pragma once

// Start-up: refuses a second copy, hands the log-on to the log-on component,
// takes its connection as the run's connection, fills the program-wide values
// and opens the first window (the main window, or the requests window of a
// requester). Returns when that window is open; the event loop carries the run.
void Main();

// Loads the general and signatory settings from tbFAAssigna; with no row,
// opens the general-settings window in its first-run mode. Reports its own errors.
void HospitalInfo();

// Discards the log-on component and the file-system object of the run.
void releaseStartupObjects();
