#include "assets/movements/movements_window.h"

#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

namespace movements {

openers::Guard postingGuard(const bool& offered, const QString& what)
{
    const bool* setting = &offered;
    return [setting, what](const QVariantMap&) {
        if (!*setting) {
            ui::MsgBox(QStringLiteral("%1 is not offered by the program settings.").arg(what), ui::vbExclamation);
            return false;
        }
        if (!openers::holdsAccessCode(QStringLiteral("4"))) {
            openers::refuseAccess(what);
            return false;
        }
        return true;
    };
}

QDate logOnDate()
{
    const QDate d = vb::CDate(gServerDate2);
    return d.isValid() ? d : QDate::currentDate();
}

void layOutGrid(controls::FlexGrid* grid, const QStringList& headings, const QList<int>& widths)
{
    grid->setFixedRows(1);
    grid->setCols(int(headings.size()));
    for (int c = 0; c < headings.size(); ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        if (widths.value(c, -1) >= 0)
            grid->setColWidth(c, widths[c]);
    }
    grid->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
}

void fillGrid(controls::FlexGrid* grid, db::Recordset& rs, const QStringList& fields)
{
    grid->setRows(rs.recordCount() + 1);
    for (int r = 1; !rs.eof(); rs.moveNext(), ++r)
        for (int c = 0; c < fields.size(); ++c)
            grid->setTextMatrix(r, c, fields[c].isEmpty() ? QString() : rs.field(fields[c]).text());
}

} // namespace movements
