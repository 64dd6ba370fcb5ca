/*
 * Turns a rendered document into an xlsx workbook and keeps the folder that exports go to.
 * exportWorkbook walks the document's tables, gives each a sheet with the document's header lines,
 * a heading row and typed cells, and has the helpers above it choose sheet names, formats and cell
 * values. The output goes to a temporary file beside the target and takes the final name only
 * after the workbook has closed without error, so a failed export leaves an earlier file as it
 * was. The folder chosen by the caller is state shared by the whole process.
 */
#include "reporting/spreadsheet.h"

#include "db/currency.h"
#include "reporting/safefile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>
#include <cmath>
#include <xlsxwriter.h>

namespace reporting {

namespace {
// Holds the folder set by setUserDocumentsFolder. It is returned by reference so that the setter
// can assign to it, and empty means that none was set.
QString& documentsStore()
{
    static QString s;
    return s;
}

// Excel's number format for a format of the report ("hh:nn" minutes are "mm").
QString excelFormat(const QString& f, ValueType t)
{
    if (t == ValueType::Date) {
        if (f.isEmpty())
            return QStringLiteral("mm/dd/yyyy");
        QString out = f;
        // Excel reads "m" as minutes beside hours or seconds and as months elsewhere, so one
        // letter can serve both parts of a date and time format.
        out.replace(QLatin1Char('n'), QLatin1Char('m'));
        out.replace(QLatin1Char('N'), QLatin1Char('M'));
        return out;
    }
    return f;
}

// Makes a name that Excel accepts and that no earlier sheet in used has: forbidden characters
// become "_", and the length is cut to Excel's limit of 31. Names are compared in lower case
// because Excel treats "Sales" and "sales" as the same; the second would become "sales (2)".
QString sheetName(const QString& wanted, QSet<QString>& used)
{
    QString n = wanted;
    static const QString bad = QStringLiteral("[]:*?/\\");
    for (QChar& c : n)
        if (bad.contains(c))
            c = '_';
    n = n.trimmed().left(31);
    if (n.isEmpty())
        n = QStringLiteral("Report");
    QString candidate = n;
    // Cutting to 27 characters leaves room for a four-character suffix such as " (2)", which makes
    // 31.
    for (int i = 2; used.contains(candidate.toLower()); ++i)
        candidate = n.left(27) + QStringLiteral(" (%1)").arg(i);
    used.insert(candidate.toLower());
    return candidate;
}

lxw_datetime toLxw(const QVariant& v)
{
    lxw_datetime d{};
    // A plain date has no time of its own, so it is taken at the start of its day. Fractions of a
    // second are dropped below.
    const QDateTime dt = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
    d.year = dt.date().year();
    d.month = dt.date().month();
    d.day = dt.date().day();
    d.hour = dt.time().hour();
    d.min = dt.time().minute();
    d.sec = dt.time().second();
    return d;
}

// A number as its cell holds it: an amount the program's fixed-point amounts
// can hold is written from its db::Currency (four decimals), so that a sum of
// binary fractions is written 522.32, never 522.3200000000001.
double cellNumber(double v)
{
    // Infinities, NaN and amounts outside the range of db::Currency skip the conversion and are
    // returned unchanged.
    if (!std::isfinite(v) || std::abs(v) >= double(db::Currency::StoredMaxRaw) / db::Currency::Scale)
        return v;
    return db::Currency::fromDouble(v).toDouble();
}

// Marked noreturn because it always throws, so callers need no return after it.
[[noreturn]] void failed(const QString& path, const QString& why)
{
    throw ReportError(cannotWrite(path, why));
}
} // namespace

QString userDocumentsFolder()
{
    // A folder set by the program wins over the system's; the home folder is the last resort.
    if (!documentsStore().isEmpty())
        return documentsStore();
    QString f = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (f.isEmpty())
        f = QDir::homePath();
    return f;
}

// An empty folder brings back the system's own choice.
void setUserDocumentsFolder(const QString& folder) { documentsStore() = folder; }

void exportWorkbook(const Document& doc, const QString& title, const QString& path)
{
    const QFileInfo fi(path);
    if (!QDir().mkpath(fi.absolutePath()))
        failed(path, QStringLiteral("the folder cannot be created"));
    const QString tmp = temporaryBeside(path);
    const QByteArray tmpName = QFile::encodeName(tmp);
    const QByteArray tmpDir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options opt{};
    // Rows go out as they are written (in row order), so a long list does not
    // hold a second copy of itself in the workbook writer.
    opt.constant_memory = 1;
    opt.tmpdir = const_cast<char*>(tmpDir.constData());
    lxw_workbook* wb = workbook_new_opt(tmpName.constData(), &opt);
    if (!wb) {
        // The temporary file already exists on disk and does not remove itself, so each failure
        // from here on has to delete it.
        QFile::remove(tmp);
        failed(path, QStringLiteral("the workbook cannot be created"));
    }
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* heading = workbook_add_format(wb);
    format_set_bold(heading);
    format_set_bottom(heading, LXW_BORDER_THIN);
    format_set_bg_color(heading, 0xE4E4E4);
    format_set_text_wrap(heading);
    // One format object per format string, shared by all sheets, since workbook_add_format makes a
    // new one at each call. The workbook owns them and frees them when it closes.
    QHash<QString, lxw_format*> formats;
    auto formatFor = [&](const QString& f) -> lxw_format* {
        if (f.isEmpty())
            return nullptr;
        auto it = formats.find(f);
        if (it != formats.end())
            return *it;
        lxw_format* x = workbook_add_format(wb);
        format_set_num_format(x, f.toUtf8().constData());
        formats.insert(f, x);
        return x;
    };

    QSet<QString> used;
    // A document without tables still gets one sheet, made from an empty table, which carries the
    // header lines.
    const QList<DataTable> tables = doc.data.isEmpty() ? QList<DataTable>{ DataTable{} } : doc.data;
    for (const DataTable& t : tables) {
        // A single sheet is named after the report's title, several after their own tables.
        const QByteArray name = sheetName(tables.size() == 1 ? title : t.name, used).toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(wb, name.constData());
        lxw_row_t row = 0;
        for (const QString& line : doc.headerLines)
            worksheet_write_string(ws, row++, 0, line.toUtf8().constData(), bold);
        if (!doc.headerLines.isEmpty())
            ++row;
        // Kept for the frozen panes below. With two header lines, these take rows 0 and 1, row 2
        // stays blank, the headings are in row 3 and the data starts in row 4.
        const lxw_row_t headRow = row;
        for (int c = 0; c < t.headings.size(); ++c)
            worksheet_write_string(ws, row, lxw_col_t(c), t.headings[c].toUtf8().constData(), heading);
        ++row;
        QList<double> widths;
        for (const QString& h : t.headings)
            widths << qMax(8.0, double(h.size()) + 2);
        for (int r = 0; r < t.rowCount(); ++r) {
            const int cells = t.columnCount(r);
            for (int c = 0; c < cells && c < t.types.size(); ++c) {
                const QVariant v = t.value(r, c);
                // A null value leaves its cell empty, and the later values of the row keep their
                // columns.
                if (!v.isValid() || v.isNull())
                    continue;
                const lxw_col_t col = lxw_col_t(c);
                // In this switch "continue" means that the cell is written, while "break" falls to
                // the text write below. A value whose type does not match its column, such as text
                // in a number column, is thus still exported as text.
                switch (t.types[c]) {
                case ValueType::Number:
                    if (v.typeId() == QMetaType::Double) {
                        worksheet_write_number(ws, row, col, cellNumber(v.toDouble()), formatFor(t.formats[c]));
                        widths[c] = qMax(widths[c], 14.0);
                        continue;
                    }
                    break;
                case ValueType::Date:
                    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                        lxw_datetime d = toLxw(v);
                        worksheet_write_datetime(ws, row, col, &d, formatFor(excelFormat(t.formats[c], ValueType::Date)));
                        widths[c] = qMax(widths[c], 12.0);
                        continue;
                    }
                    break;
                case ValueType::Boolean:
                    worksheet_write_boolean(ws, row, col, v.toBool() ? 1 : 0, nullptr);
                    continue;
                default:
                    break;
                }
                const QString s = v.toString();
                worksheet_write_string(ws, row, col, s.toUtf8().constData(), nullptr);
                // Text widens its column to its length plus 2, up to 60: 20 characters give 22,
                // and 100 give 60.
                widths[c] = qMin(60.0, qMax(widths[c], double(s.size()) + 2));
            }
            ++row;
        }
        // Widths are known only once all rows have been seen.
        for (int c = 0; c < widths.size(); ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
        if (!t.headings.isEmpty())
            worksheet_freeze_panes(ws, headRow + 1, 0);
    }
    // Closing assembles the file and frees the workbook with its sheets and formats, even when it
    // reports an error, so wb must not be used after this.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        QFile::remove(tmp);
        failed(path, QString::fromUtf8(lxw_strerror(err)));
    }
    // On failure moveInto removes the temporary file and throws by itself.
    moveInto(tmp, path);
}

} // namespace reporting
