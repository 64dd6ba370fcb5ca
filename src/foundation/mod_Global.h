#pragma once
// The small procedures that windows of every subsystem share: window
// placement, text-box colours, single-value look-ups, existence checks that
// tell the user, document-number texts, the stock-card number, the user log,
// a file test and a Null guard. All database work runs on gConn.
#include "db/recordset.h"

#include <QString>
#include <QVariant>

class QWidget;

// Window placement and text boxes.
void CenterForm(QWidget* frm);
void CenterFormAtTop(QWidget* frm);
// The left edge CenterForm gives a window on a screen of that size (twips).
double CenterFormLeft(double screenWidthTwips, double screenHeightTwips, double windowWidthTwips);
void SelectAllText(QWidget* txt);
void HighlightTextBox(QWidget* txt);
void RestoreTextBoxColor(QWidget* txt);

// Look-ups: an empty text when nothing is found.
QString GetDepartmentName(const QString& id);
QString GetEmployeeName(const QString& id);
QString GetCategoryLife(const QString& code);
QString GetYearKeyNum();

// The record number of a new stock-card row: the highest one plus 1, read
// and not reserved.
QString GetLastStockCardNo();
// The record number of a new stock-card row, taken atomically from the
// stock-card counter. Call it inside the transaction that inserts the row,
// immediately before the insert: two workstations never get the same number.
QString TakeStockCardNo();

// Existence checks that tell the user when they fail.
bool IsNewAccountCode(const QString& code);
bool AccountCodeExists(const QString& code);
bool UomExists(const QString& id);
bool MajorCodeExists(const QString& code);

// Texts.
QString TrimTrailingNewLines(const QString& s);
bool IsDocNumberFormat(QString& s);
QString CompleteDocNumber(QString& s);
QString NullToEmpty(const db::Field& field);
QString NullToEmpty(const QVariant& value);

// True when the file exists; False when it does not or the test itself fails.
bool FileExists(const QString& path);

// One line of the user log for the logged-on user.
void SaveUserLog(const QString& text);
