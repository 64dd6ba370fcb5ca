#include "assets/movements/movements_window.h"

#include "foundation/globals.h"
#include "foundation/mod_Report.h"
#include "ui/vb.h"

namespace movements {

QDate logOnDate()
{
    const QDate d = vb::CDate(gServerDate2);
    return d.isValid() ? d : QDate::currentDate();
}

void printReport(const QString& file, const QVariantList& params, const QString& caption)
{
    const QString path = gReportsPath + QStringLiteral("\\") + file;
    if (gUseExternalViewer) {
        OpenInViewerComponent(path, params);
        return;
    }
    OpenMainReport(path, params);
    if (gReportLoaded)
        ShowReport(false, caption, false);
}

} // namespace movements
