#pragma once
// Helpers for report tests: report files in a program folder of the test's
// own, the text of a printed PDF, the parts of an exported workbook.
#include <QString>
#include <QStringList>

namespace testsupport {

// Writes a text file, creating its folder.
void writeTextFile(const QString& path, const QString& text);
// The folder the build copies the program's report files to.
QString builtReportsFolder();
// The text of a PDF file, page by page as pdftotext lays it out ("\f" between pages).
QString pdfText(const QString& pdfPath);
// One part of a zip package (an xlsx workbook), as text; empty when missing.
QString zipEntry(const QString& zipPath, const QString& entry);
// The cells of the first sheet of a workbook, "A1=value" with shared strings resolved,
// numbers as written, and "t" for the cell's type ("s" shared string, "n" number).
struct SheetCell {
    QString ref;
    QString type;   // "s", "n", "b"
    QString value;  // the text, or the number as written
    int style = 0;  // the cell's style index
};
QList<SheetCell> sheetCells(const QString& xlsxPath, int sheet = 1);

} // namespace testsupport
