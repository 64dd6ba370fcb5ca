#pragma once
// Spreadsheet export of a rendered report (libxlsxwriter): an Office Open
// XML workbook, one sheet per printed body, numbers as numbers, dates as dates.
#include "reporting/document.h"

#include <QString>

namespace reporting {

// Writes the workbook; throws ReportError naming the file and the reason.
// The file is written under a temporary name and renamed when complete.
void exportWorkbook(const Document& doc, const QString& title, const QString& path);

// The user's documents folder, where exports go; tests may point it elsewhere.
QString userDocumentsFolder();
void setUserDocumentsFolder(const QString& folder);

} // namespace reporting
