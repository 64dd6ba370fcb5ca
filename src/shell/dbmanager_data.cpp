/*
 * Supplies the data behind a table-by-table loader: a choice name picks a fixed query, or a path
 * the caller can read, and both sources give the same four-field Row. Rows from a file can
 * therefore go straight into saveTestRows. The names in choices() and in listTable are matched as
 * exact strings, so a renamed choice has to change in both. No exception is caught here; each one
 * reaches the caller.
 */
#include "shell/dbmanager_data.h"

#include "db/connection.h"
#include "db/recordset.h"

#include <QFile>
#include <stdexcept>

namespace dbmanager {

const QList<Choice>& choices()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const QList<Choice> list{
        { QStringLiteral("Departments"), QStringLiteral("C:\\Department.txt"),
          { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Head"), QStringLiteral("status") } },
        { QStringLiteral("Sections"), QStringLiteral("C:\\Section.txt"),
          { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Head"), QStringLiteral("status") } },
        { QStringLiteral("Suppliers"), QStringLiteral("C:\\Suppliers.txt"),
          { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("status") } },
        { QStringLiteral("Asset Types"), QStringLiteral("C:\\AssetTypes.txt"),
          { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Account Code") } },
        { QStringLiteral("Account Codes"), QStringLiteral("C:\\AccountCode.txt"),
          { QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("life") } },
        { QStringLiteral("Master Items"), QString(), {} },
    };
    return list;
}

QList<Row> listTable(db::Connection& c, const QString& choice)
{
    // Each query aliases its columns to a, b, c and d, which lets one loop read every table. A new
    // query must keep the four aliases.
    static const QList<QPair<QString, QString>> queries{
        { QStringLiteral("Departments"),
          QStringLiteral("SELECT PDeptID AS a, PDept AS b, COALESCE(PDeptHeadID, '') AS c, Status AS d "
                         "FROM tbfaParentDepartment ORDER BY a") },
        { QStringLiteral("Sections"),
          QStringLiteral("SELECT DeptID AS a, Department AS b, DeptHeadID AS c, Status AS d FROM tbfaDepartment ORDER BY a") },
        { QStringLiteral("Suppliers"),
          QStringLiteral("SELECT SupplierID AS a, SupplierName AS b, Address1 AS c, Status AS d FROM tbfasupplier ORDER BY a") },
        { QStringLiteral("Asset Types"),
          QStringLiteral("SELECT majorcode AS a, major AS b, Active AS c, Account AS d FROM tbfamajorcategory ORDER BY a") },
        { QStringLiteral("Account Codes"),
          QStringLiteral("SELECT categoryid AS a, category AS b, active AS c, life AS d FROM tbfacategory ORDER BY a") },
    };
    QList<Row> rows;
    for (const auto& q : queries) {
        // A name without a query, such as "Master Items", matches nothing and gives an empty list.
        if (q.first != choice)
            continue;
        for (db::Recordset r = c.query(q.second); !r.eof(); r.moveNext())
            rows << Row{ r.text(QStringLiteral("a")), r.text(QStringLiteral("b")), r.text(QStringLiteral("c")),
                         r.text(QStringLiteral("d")) };
    }
    return rows;
}

QString fromWindows1252(const QByteArray& bytes)
{
    // 0x80 to 0x9F differ from Latin-1; the five unassigned ones stay as they are.
    static const char16_t high[32] = { 0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178 };
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        // Where char is signed, byte 0x80 would be -128 and miss the range test below, hence the
        // cast.
        const auto b = static_cast<unsigned char>(ch);
        // Byte 0x80 takes high[0], U+20AC, the euro sign; 0x41 lies outside the range and stays
        // "A".
        out.append(b >= 0x80 && b <= 0x9F ? QChar(high[b - 0x80]) : QChar(b));
    }
    return out;
}

QList<Row> readDefaultFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("The default-data file %1 cannot be read: %2")
                                     .arg(path, f.errorString()).toStdString());
    QList<Row> rows;
    while (!f.atEnd()) {
        QByteArray line = f.readLine();
        // Drops CR and LF alike, so both line-ending styles read the same. A blank line still
        // yields a row, of four empty fields.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Quotes have no special meaning: every comma separates. "1,Ward" gives "1", "Ward" and
        // two empty fields.
        const QStringList fields = fromWindows1252(line).split(QLatin1Char(','));
        Row row;
        for (int i = 0; i < 4; ++i)
            row[i] = i < fields.size() ? fields[i] : QString();
        rows << row;
    }
    return rows;
}

void saveTestRows(db::Connection& c, const QList<Row>& rows)
{
    // Runs even for an empty list, which leaves the table empty. The caller's transaction is what
    // undoes this delete if a later insert fails.
    c.execute(QStringLiteral("DELETE FROM tbTestInsert"));
    for (const Row& r : rows)
        c.execute(QStringLiteral("INSERT INTO tbTestInsert (PDeptID, PDept, PdeptHeadID, Status) VALUES (?, ?, ?, ?)"),
                  { r[0], r[1], r[2], r[3] });
}

} // namespace dbmanager
