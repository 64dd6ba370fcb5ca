#include "support/reports.h"

#include "db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace testsupport {

void writeTextFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text.toUtf8());
}

QString builtReportsFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Reports"));
}

QString pdfText(const QString& pdfPath)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfPath, QStringLiteral("-") });
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString zipEntry(const QString& zipPath, const QString& entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), { QStringLiteral("-p"), zipPath, entry });
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QList<SheetCell> sheetCells(const QString& xlsxPath, int sheet)
{
    QStringList shared;
    {
        QXmlStreamReader x(zipEntry(xlsxPath, QStringLiteral("xl/sharedStrings.xml")));
        QString cur;
        bool inSi = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) { inSi = true; cur.clear(); }
            else if (x.isStartElement() && x.name() == QLatin1String("t") && inSi) cur += x.readElementText();
            else if (x.isEndElement() && x.name() == QLatin1String("si")) { shared << cur; inSi = false; }
        }
    }
    QList<SheetCell> cells;
    QXmlStreamReader x(zipEntry(xlsxPath, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    SheetCell cur;
    bool inCell = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("c")) {
            cur = SheetCell{};
            cur.ref = x.attributes().value(QStringLiteral("r")).toString();
            cur.type = x.attributes().value(QStringLiteral("t")).toString();
            if (cur.type.isEmpty())
                cur.type = QStringLiteral("n");
            cur.style = x.attributes().value(QStringLiteral("s")).toInt();
            inCell = true;
        } else if (x.isStartElement() && x.name() == QLatin1String("v") && inCell) {
            const QString v = x.readElementText();
            cur.value = cur.type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            cells << cur;
            inCell = false;
        }
    }
    return cells;
}

namespace {
bool exists(db::Connection& conn, const QString& table)
{
    try {
        conn.query(QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(table));
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}
} // namespace

void ensureMasterTables(db::Connection& conn)
{
    if (!exists(conn, QStringLiteral("tbFAParentDepartment")))
        conn.execute(QStringLiteral("CREATE TABLE tbFAParentDepartment (PDeptID VARCHAR(20) PRIMARY KEY, PDept VARCHAR(100), "
                                    "PDeptHeadID VARCHAR(20), Status INTEGER, PayrollDeptID VARCHAR(20))"));
    if (!exists(conn, QStringLiteral("tbFADepartment")))
        conn.execute(QStringLiteral("CREATE TABLE tbFADepartment (DeptID VARCHAR(20) PRIMARY KEY, Department VARCHAR(100), "
                                    "DeptHeadID VARCHAR(20), PDeptID VARCHAR(20), Status INTEGER, PayrollSecID VARCHAR(20))"));
    if (!exists(conn, QStringLiteral("vw_Emp")))
        conn.execute(QStringLiteral("CREATE TABLE vw_Emp (empnum VARCHAR(20) PRIMARY KEY, EmpName VARCHAR(100), "
                                    "LastName VARCHAR(50), FirstName VARCHAR(50), MiddleName VARCHAR(50), "
                                    "EmployeeStatusCode VARCHAR(2))"));
    if (!exists(conn, QStringLiteral("tbFASupplier")))
        conn.execute(QStringLiteral("CREATE TABLE tbFASupplier (SupplierID VARCHAR(20) PRIMARY KEY, SupplierName VARCHAR(150), "
                                    "Address1 VARCHAR(150), Address2 VARCHAR(150), Address3 VARCHAR(150), TelNum VARCHAR(150), "
                                    "FaxNo VARCHAR(150), SupplierType VARCHAR(2), Status VARCHAR(2), ContactPerson VARCHAR(100), "
                                    "TIN VARCHAR(50))"));
}

} // namespace testsupport
