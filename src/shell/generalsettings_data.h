#pragma once
// The one row of general and signatory settings (tbFAAssigna), as the
// general-settings window reads and saves it. Each function runs in the
// caller's transaction.
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace generalsettings {

// What the window shows and edits: the hospital and the six signatories'
// employee numbers.
struct Settings {
    QString hospName{}, hospAddress{}, hospContact{};
    QString validatingOfficer{}, propCusId{}, receivingOfficer{}, notedById{}, reviewedById{}, approvedById{};
};

// The stored row (NULL read as empty text); nullopt when the table has none.
std::optional<Settings> load(db::Connection& c);

// Leaves exactly one row: the edited columns from `s` (trimmed), every other
// column as the row stored at this moment holds it, read under a lock that
// makes two workstations' saves follow each other. A NULL document prefix,
// separator, length or flag is written as the window's default (empty text,
// year length 2, series length 0, flags off); the receiving prefix, the tag
// separator, the count-sheet flag and the Checked By signatory stay as they
// are. Without a stored row those columns start empty (lengths 0, flags off).
void save(db::Connection& c, const Settings& s);

} // namespace generalsettings
