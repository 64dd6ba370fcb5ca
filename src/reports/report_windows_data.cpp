/*
 * Answers two questions of the report windows from the database: whether a department may be used,
 * and which figures a grid shows. The figures come from a procedure chosen by type and are rebuilt
 * as a new recordset with one more column.
 */
#include "reports/report_windows_data.h"

namespace reports {

bool inventoryDepartmentExists(db::Connection& c, const QString& code, const QString& setting16)
{
    const db::Recordset rs =
        setting16 == QLatin1String("1")
            ? c.query(QStringLiteral("SELECT PDeptID FROM tbFAParentDepartment WHERE PDeptID = ? AND Status = 1"),
                      { code })
            : c.query(QStringLiteral("SELECT Code FROM vw_department WHERE Code = ?"), { code });
    return !rs.eof();
}

} // namespace reports

#include "server/depreciation_procedures.h"
#include "server/depreciation_schedule.h"

namespace reports {

std::optional<db::Recordset> searchAssetFigures(db::Connection& c, const QString& strType, const QStringList& values,
                                                QString& skipped)
{
    QString procedure;
    if (strType == QLatin1String("1"))
        procedure = QStringLiteral("spFA_SearchDepreciationValues");
    else if (strType == QLatin1String("2"))
        procedure = QStringLiteral("spFA_SearchBookValues");
    else
        return std::nullopt;
    // The values are passed by position, so the caller's order must be the procedure's own.
    QVariantList args;
    for (const QString& v : values)
        args << v;
    depreciation::SkippedUnits left; // the units it cannot compute, named apart
    const db::Recordset rs = c.callProcedure(procedure, args);
    skipped = left.message();
    QStringList cols = rs.columns();
    // A column that is not found gives -1, for which row.value below returns an empty value rather
    // than failing.
    const int start = int(cols.indexOf(QStringLiteral("StartDate"), 0));
    const int end = int(cols.indexOf(QStringLiteral("EndDate"), 0));
    cols << QStringLiteral("PeriodCovered");
    QVector<QVariantList> rows;
    rows.reserve(rs.rows().size());
    // Each row is copied, so the added value does not touch the source recordset.
    for (QVariantList row : rs.rows()) {
        const QDate from = db::Field(QString(), row.value(start)).toDate(), to = db::Field(QString(), row.value(end)).toDate();
        // One valid date is enough for a period text; with neither, the cell is null. A value is
        // added in both cases, to keep every row as long as the column list.
        row << (from.isValid() || to.isValid() ? QVariant(depreciation::periodCovered(from, to)) : QVariant());
        rows << row;
    }
    return db::Recordset::fromRows(cols, rows);
}

} // namespace reports
