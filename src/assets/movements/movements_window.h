#pragma once
// What the transfer and repair posting windows share: their opener, the
// report output and the date of the run.
#include "foundation/formopen.h"

#include "db/recordset.h"

#include <QDate>
#include <QStringList>
#include <QString>
#include <QVariantList>

namespace controls { class FlexGrid; }

namespace movements {

// Lays a history or request list out: one heading row with `headings`, the
// column widths in twips (a negative width keeps the grid's default), rows
// selected whole.
void layOutGrid(controls::FlexGrid* grid, const QStringList& headings, const QList<int>& widths);
// Fills data rows 1.. from the recordset: column c from the result column
// `fields[c]` as text (none for an empty name).
void fillGrid(controls::FlexGrid* grid, db::Recordset& rs, const QStringList& fields);

// The log-on date (today for the whole run).
QDate logOnDate();

// The guard of a posting window opened from the register browser: the
// program setting that offers it (`offered`, read on each opening) and the
// browser's own access code.
openers::Guard postingGuard(const bool& offered, const QString& what);

// Shows the window modally, a fresh object each time, with the named
// arguments set on its public members by `apply`.
template <class T>
void openPosting(const QVariantMap& args, void (*apply)(T&, const QVariantMap&))
{
    QVariantMap modal = args;
    modal.insert(openers::kModal, true);
    modal.insert(openers::kRelease, true);
    openers::showForm<T>(modal, true, [&](T& f) { apply(f, args); });
}

} // namespace movements
