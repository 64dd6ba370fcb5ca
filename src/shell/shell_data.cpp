#include "shell/shell_data.h"

namespace shell {

qint64 warrantiesEndingCount(db::Connection& c, const QDate& today)
{
    const QString sql = QStringLiteral("SELECT COUNT(a.RecordNumber) FROM tbFAAssetManager a CROSS JOIN (SELECT ? AS Today) t "
                                       "WHERE a.WarrantyEnd IS NOT NULL AND %1 <= 4")
                            .arg(c.dialect().monthDiff(QStringLiteral("a.WarrantyEnd"), QStringLiteral("t.Today")));
    return c.scalar(sql, { today }).toLongLong();
}

} // namespace shell
