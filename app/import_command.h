#pragma once
#include <QStringList>

// RidovAdedu --import TABLE FILE: an administrator loads a CSV file into a
// stand-in table of the hospital's other systems (employees, payment terms,
// the store's items, ...), the whole file or nothing. Returns the process
// exit code.
int runImport(const QStringList& arguments);
