/*
 * Places windows, runs small look-ups and checks against the database, and shapes document-number
 * texts. Database calls go through conn(), which throws when no connection is set, and errors
 * travel on to the caller. Several queries build their statement in the shared gSQL, so a caller
 * must not expect its own text there to survive a call. The existence checks show their message
 * themselves and return the answer, so callers need no second message. Year-dependent texts rely
 * on gServerDate having been filled first.
 */
#include "foundation/mod_Global.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "ui/entry.h"
#include "ui/form.h"
#include "ui/fso.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QMdiSubWindow>
#include <cmath>

namespace {

// A child window of the main window is placed by its frame inside the main window.
QWidget* placed(QWidget* frm)
{
    // Moving a form that sits in a sub-window would shift it inside its own frame, so the frame is
    // moved and measured instead.
    if (auto* f = qobject_cast<ui::Form*>(frm); f && f->subWindow())
        return f->subWindow();
    return frm;
}

db::Connection& conn()
{
    // Turns a missing connection into a DbError that callers can catch like other database errors,
    // instead of a null dereference. This is the case before log-on and after the start-up objects
    // are released.
    if (!gConn)
        throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *gConn;
}

// The first row's column as text (NULL as ""), or nullopt when there is no row.
std::optional<QString> firstText(const db::Recordset& rs, const QString& column)
{
    if (rs.eof())
        return std::nullopt;
    return rs.field(column).text();
}

} // namespace

// ---------------------------------------------------------------- placement

double CenterFormLeft(double screenW, double screenH, double windowW)
{
    // The test is in pixels but the result is in twips. At 15 twips per pixel, a 1920 by 1080
    // screen is 28800 twips wide, so a 9000-twip window gets (28800 - 9000) / 2 = 9900. Below 1024
    // by 768 the width is taken as 12000 twips, which gives 1500 for the same window.
    const double pxW = screenW / ui::twipsPerPixelX();
    const double pxH = screenH / ui::twipsPerPixelY();
    if (pxW >= 1024 && pxH >= 768)
        return (screenW - windowW) / 2;
    return (12000 - windowW) / 2;
}

void CenterForm(QWidget* frm)
{
    QWidget* w = placed(frm);
    ui::setLeftTwips(w, CenterFormLeft(ui::screenWidthTwips(), ui::screenHeightTwips(), ui::widthTwips(w)));
    ui::setTopTwips(w, 1500);
}

void CenterFormAtTop(QWidget* frm)
{
    // Unlike CenterForm, this uses the real screen width at all sizes, with no 12000-twip
    // fallback.
    QWidget* w = placed(frm);
    ui::setLeftTwips(w, (ui::screenWidthTwips() - ui::widthTwips(w)) / 2);
    ui::setTopTwips(w, 250);
}

void SelectAllText(QWidget* txt) { ui::SelectAllText(txt); }
void HighlightTextBox(QWidget* txt) { ui::HighlightTextBox(txt); }
void RestoreTextBoxColor(QWidget* txt) { ui::RestoreTextBoxColor(txt); }

// ------------------------------------------------------------------ look-ups

QString GetDepartmentName(const QString& id)
{
    const db::Recordset rs = conn().callProcedure(QStringLiteral("RidovAdedu..spFA_SearchDepartment"), { id });
    return firstText(rs, QStringLiteral("Description")).value_or(QString());
}

QString GetEmployeeName(const QString& id)
{
    // A blank ID is answered here without touching the database, so it works even with no
    // connection.
    if (id.trimmed().isEmpty())
        return {};
    const db::Recordset rs = conn().callProcedure(QStringLiteral("RidovAdedu..spFA_SearchEmployee"), { id, QStringLiteral("1") });
    return firstText(rs, QStringLiteral("Employee Name")).value_or(QString());
}

QString GetCategoryLife(const QString& code)
{
    // The number read back in its shortest form: a life of 5 reads "5" on
    // both engines, however it was stored (5, 5.0).
    gSQL = QStringLiteral("SELECT Life FROM ridovadedu..tbfacategory WHERE categoryid = ?");
    const db::Recordset rs = conn().query(gSQL, { code });
    return firstText(rs, QStringLiteral("Life")).value_or(QString());
}

QString GetYearKeyNum()
{
    gSQL = QStringLiteral("SELECT KeyNum FROM RidovAdedu..tbFALastSequence") + conn().dialect().limit(1);
    const db::Recordset rs = conn().query(gSQL);
    // The date is looked at only once a row is found, so an empty table gives an empty text even
    // when gServerDate is unreadable.
    if (rs.eof())
        return {};
    const QDate today = vb::CDate(gServerDate);
    if (!today.isValid())
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    // The four-digit year is joined straight to the key: "03/05/25" with a KeyNum of 118 gives
    // "2025118".
    return QStringLiteral("%1").arg(today.year(), 4, 10, QChar('0')) + rs.field(QStringLiteral("KeyNum")).text();
}

QString GetLastStockCardNo()
{
    // A row without a number counts as 1. MAX over an empty table still returns one row, holding
    // NULL, so it is the NULL test below that yields "1". A highest number of 41 yields "42".
    gSQL = QStringLiteral("SELECT MAX(COALESCE(%1, 1)) AS LastNo FROM tbFAStockCard")
               .arg(conn().dialect().wholeNumber(QStringLiteral("RecordNumber")));
    const db::Recordset rs = conn().query(gSQL);
    if (rs.eof() || rs.field(QStringLiteral("LastNo")).isNull())
        return QStringLiteral("1");
    return QString::number(rs.field(QStringLiteral("LastNo")).toLongLong() + 1);
}

QString TakeStockCardNo()
{
    const db::Recordset rs = conn().callProcedure(QStringLiteral("RidovAdedu..spFA_TakeStockCardNo"));
    // The procedure hands back the number to use, so nothing is added here, unlike in
    // GetLastStockCardNo.
    return QString::number(rs.field(QStringLiteral("RecordNumber")).toLongLong());
}

// --------------------------------------------------------- existence checks

namespace {
bool accountExists(const QString& code)
{
    gSQL = QStringLiteral("SELECT categoryid FROM RidovAdedu..tbFacategory WHERE categoryid = ?");
    return conn().query(gSQL, { code }).recordCount() > 0;
}
} // namespace

bool IsNewAccountCode(const QString& code)
{
    // True means the code is still free, the opposite sense of AccountCodeExists, which asks the
    // same question; the message appears when the code is taken.
    if (!accountExists(code))
        return true;
    ui::MsgBox(QStringLiteral("Account code ") + code + QStringLiteral(" already exist."), ui::vbExclamation,
               QStringLiteral("Message"));
    return false;
}

bool AccountCodeExists(const QString& code)
{
    if (accountExists(code))
        return true;
    ui::MsgBox(QStringLiteral("Account code ") + code + QStringLiteral(" does not exist."), ui::vbCritical);
    return false;
}

bool UomExists(const QString& id)
{
    gSQL = QStringLiteral("SELECT unitofmeasureid FROM tbfaUnitOfMeasure WHERE unitofmeasureid = ?");
    if (conn().query(gSQL, { id }).recordCount() > 0)
        return true;
    ui::MsgBox(QStringLiteral("Unit of Measure ID ") + id + QStringLiteral(" does not exist."), ui::vbExclamation,
               QStringLiteral("Message"));
    return false;
}

bool MajorCodeExists(const QString& code)
{
    // A code that is not a number is a conversion error for the caller. A
    // number is compared as a wide integer: a code beyond the 16-bit range is
    // simply not found instead of overflowing.
    if (!vb::IsNumeric(code))
        throw vb::VbError(vb::errTypeMismatch, QStringLiteral("Type mismatch"));
    // Halves round to the even neighbour under the default rounding mode: "2.5" looks for 2 and
    // "3.5" for 4.
    const double d = std::nearbyint(vb::CDbl(code));
    // Casting a double outside the 64-bit range is undefined, so the limit stays a little below
    // the largest qint64, about 9.22e18.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
        throw vb::VbError(vb::errOverflow, QStringLiteral("Overflow"));
    const qint64 wanted = static_cast<qint64>(d);
    gSQL = QStringLiteral("SELECT majorcode FROM RidovAdedu..tbfamajorcategory WHERE %1 = ?")
               .arg(conn().dialect().wholeNumber(QStringLiteral("majorcode")));
    if (conn().query(gSQL, { wanted }).recordCount() > 0)
        return true;
    ui::MsgBox(QStringLiteral("Major code ") + code + QStringLiteral(" does not exist."), ui::vbExclamation,
               QStringLiteral("Message"));
    return false;
}

// --------------------------------------------------------------------- texts

QString TrimTrailingNewLines(const QString& s)
{
    // Only breaks at the end go: "a\r\nb\r\n\r\n" becomes "a\r\nb", and a text made of nothing but
    // breaks becomes empty.
    qsizetype end = s.size();
    while (end > 0 && (s[end - 1] == QChar(13) || s[end - 1] == QChar(10)))
        --end;
    return s.left(end);
}

bool IsDocNumberFormat(QString& s)
{
    // The caller's text is trimmed even when the answer is False. "25 000123" passes: two digits,
    // a blank, six digits. The explicit range test admits plain 0 to 9 and no digits of other
    // scripts.
    s = s.trimmed();
    if (s.size() != 9 || s[2] != QChar(' '))
        return false;
    for (qsizetype i = 0; i < 9; ++i)
        if (i != 2 && !(s[i] >= QChar('0') && s[i] <= QChar('9')))
            return false;
    return true;
}

QString CompleteDocNumber(QString& s)
{
    // Returns the full number and leaves just the serial part in s. With a server date in 2025,
    // "123" first becomes "25 123", then s ends as "000123" and the result is "25 000123". "25
    // 123" already starts with the year and ends the same way.
    QString yearPart;
    if (s.size() < 3) {
        yearPart = s;
    } else {
        yearPart = s.left(2);
        const QDate today = vb::CDate(gServerDate);
        // An unreadable gServerDate gives the year "00" here, where GetYearKeyNum throws.
        const QString yy = QStringLiteral("%1").arg(today.isValid() ? today.year() % 100 : 0, 2, 10, QChar('0'));
        if (yearPart != yy) {
            yearPart = yy;
            s = yy + QStringLiteral(" ") + s;
        }
    }
    s = s.mid(3);
    if (s.size() < 6)
        s = s.rightJustified(6, QChar('0'));
    return yearPart + QStringLiteral(" ") + s;
}

QString NullToEmpty(const db::Field& field) { return field.isNull() ? QString() : field.text(); }

QString NullToEmpty(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    return value.toString();
}

bool FileExists(const QString& path)
{
    try {
        const ui::FileSystemObject fso;
        return fso.FileExists(path);
    } catch (...) {
        return false;
    }
}

// ------------------------------------------------------------------ user log

void SaveUserLog(const QString& text)
{
    // The entry is filed under gEmployeeCode, so log-on must have filled it; a database error
    // reaches the caller.
    conn().callProcedure(QStringLiteral("RidovAdedu..spFa_SaveUserLogs"),
                         { gEmployeeCode, QStringLiteral("Fixed Asset"), text });
}
