#pragma once
// How the acknowledgement window shows stored values in its boxes; shared by
// the files the window is written in.
#include "db/recordset.h"

#include <QString>

namespace acknowledgement {

// The log-on date as the date boxes show it; empty when it is no date.
QString serverDateText();
// A stored amount as the program writes a number: without trailing zeros,
// whichever engine read it ("1000.0000" and "1000" both give "1000"). Text
// that is not a number stays as it is.
QString plainNumber(const QString& stored);
// A stored number as its plain text; `empty` for a Null.
QString plainNumber(const db::Field& f, const QString& empty);

} // namespace acknowledgement
