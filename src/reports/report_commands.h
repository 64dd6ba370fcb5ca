#pragma once
// The report commands of the main window's Reports menu. Each is registered
// with commands::Registrar under its menu item's name; the main window runs
// it by that name. The functions below are the commands that no menu item
// reaches, kept with the others.
#include <QString>

namespace reports {

// The category twin of "Detailed by Department".
void PrintAssetReportByCategory();
// The period reports: depreciation per month (start period from StartDate),
// its summary (start from StartDate1) and the asset purchases.
void PrintDepreciationHistory();
void PrintDepreciationHistorySummary();
void PrintAssetPurchased();

// The lapsing period list for the years of two period texts (yyyyMM): the
// December period of each year before the end year, then the end period
// itself when the end year is `currentYear`, else the end year's December;
// each between two doubled apostrophes, separated by commas.
QString lapsingPeriodList(const QString& start, const QString& end, int currentYear);

} // namespace reports
