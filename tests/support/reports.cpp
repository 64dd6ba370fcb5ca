/*
 * Writes and finds report files, and reads finished output back through the outside programs
 * pdftotext and unzip. The workbook reader fetches two parts of the package, first the shared
 * strings and then the sheet, because cells refer to strings by index.
 */
#include "support/reports.h"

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
    // Relative to the running program, so a QCoreApplication must exist before the call.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Reports"));
}

QString pdfText(const QString& pdfPath)
{
    QProcess p;
    // The final dash sends the text to standard output instead of a file beside the PDF.
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfPath, QStringLiteral("-") });
    if (!p.waitForFinished(-1))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString zipEntry(const QString& zipPath, const QString& entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), { QStringLiteral("-p"), zipPath, entry });
    // A launch that fails, or an entry that unzip cannot find, gives an empty string, which the
    // readers below treat as a part without elements.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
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
            // A string with mixed formatting has several t elements inside one si; they are
            // joined, so runs AB and CD become the single entry ABCD and later indexes stay right.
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
            // The format leaves out the type attribute for plain numbers.
            if (cur.type.isEmpty())
                cur.type = QStringLiteral("n");
            // A string written in place rather than in the shared table reads alike.
            if (cur.type == QLatin1String("inlineStr"))
                cur.type = QStringLiteral("s");
            cur.style = x.attributes().value(QStringLiteral("s")).toInt();
            inCell = true;
        } else if (x.isStartElement() && x.name() == QLatin1String("v") && inCell) {
            const QString v = x.readElementText();
            // For a shared string v is a zero-based index: 0 gives the first entry, and an index
            // beyond the list gives empty text.
            cur.value = cur.type == QLatin1String("s") ? shared.value(v.toInt()) : v;
        } else if (x.isStartElement() && x.name() == QLatin1String("t") && inCell) {
            // In-place strings have t elements and no v, so their text is gathered here, run by
            // run.
            cur.value += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            // A cell with only a style is kept too, with an empty value, so its formatting can be
            // checked.
            cells << cur;
            inCell = false;
        }
    }
    return cells;
}

} // namespace testsupport
