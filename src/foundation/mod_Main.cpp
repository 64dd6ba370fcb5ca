#include "foundation/mod_Main.h"

#include "foundation/clsAssetManager.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "ui/app.h"
#include "ui/failure.h"
#include "ui/fso.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

#include <QDir>
#include <memory>
#include <stdexcept>

namespace {

std::unique_ptr<logon::clsCurrentUser>& userStore()
{
    static std::unique_ptr<logon::clsCurrentUser> u;
    return u;
}
std::unique_ptr<ui::FileSystemObject>& fsoStore()
{
    static std::unique_ptr<ui::FileSystemObject> f;
    return f;
}

QString description(const std::exception& e) { return ui::failureText(e); }

// A settings column as a 16-bit number; empty or NULL counts as 0.
std::int16_t smallNumber(const db::Field& f)
{
    const QString t = f.text().trimmed();
    return t.isEmpty() ? std::int16_t(0) : vb::CInt(t);
}

// A settings column as a flag; empty or NULL counts as False.
bool flag(const db::Field& f)
{
    const QString t = f.text().trimmed();
    return t.isEmpty() ? false : vb::CBool(t);
}

// What one running copy holds for its user: the data it works on (the data
// folder, or the server's database the log-on opened), so that two data
// folders run side by side.
QString instanceScope(const db::ConnectionProfile& p)
{
    if (p.backend == db::Backend::SQLite)
        return QStringLiteral("sqlite:") + QDir::cleanPath(QDir(p.dataFolder).absolutePath());
    return QStringLiteral("postgresql:%1:%2/%3").arg(p.host).arg(p.port).arg(p.database);
}

} // namespace

void releaseStartupObjects()
{
    if (gUser == userStore().get())
        gUser = nullptr;
    if (gFSO == fsoStore().get())
        gFSO = nullptr;
    if (gConn && userStore() && userStore()->isConnectionOpen() && gConn == &userStore()->connection())
        gConn = nullptr;
    userStore().reset();
    fsoStore().reset();
}

void HospitalInfo()
{
    try {
        db::Recordset rs = gConn->query(QStringLiteral(
            "SELECT HospAddress, HospContact, PropCusID, NotedByID, CheckedByID, ReviewedByID, ApprovedByID, "
            "ValidatingOfficer, ReceivingOfficer, UseClientCodeAssetPrefix, RIVPrefix, YearLength, POPrefix, JOPrefix, "
            "CAPrefix, AssetSeriesLength, PrefixSeparator, AssetTagSeparator, ShowCountSheetByCategory "
            "FROM RIDOVADEDU..tbFAAssigna") + gConn->dialect().limit(1));
        // The hospital's name typed when the installation was set up: the
        // main window's title shows it from the first start on.
        gCompanyName = gUser ? gUser->CompanyName() : QString();
        gCompanyName2 = gCompanyName;
        if (rs.eof()) {
            // The settings were never saved: the general-settings window asks for them.
            openers::open(QStringLiteral("mfrmMainProgSettings"), { { QStringLiteral("FirstRun"), QStringLiteral("1") } });
            return;
        }
        gHospAddress = rs.text(QStringLiteral("HospAddress"));
        gHospContact = rs.text(QStringLiteral("HospContact"));
        gRIVPrefix = rs.text(QStringLiteral("RIVPrefix"));
        gPrefixSeparator = rs.text(QStringLiteral("PrefixSeparator"));
        gAssetTagSeparator = rs.text(QStringLiteral("AssetTagSeparator"));
        gPOPrefix = rs.text(QStringLiteral("POPrefix"));
        gJOPrefix = rs.text(QStringLiteral("JOPrefix"));
        gCAPrefix = rs.text(QStringLiteral("CAPrefix"));
        gYearLength = smallNumber(rs.field(QStringLiteral("YearLength")));
        gAssetSeriesLength = smallNumber(rs.field(QStringLiteral("AssetSeriesLength")));
        gShowCountSheetByCategory = smallNumber(rs.field(QStringLiteral("ShowCountSheetByCategory")));
        gUseClientCodeAssetPrefix = flag(rs.field(QStringLiteral("UseClientCodeAssetPrefix")));

        // Signatory IDs into names; an ID that names no employee keeps the name held before.
        const struct { const char* column; QString* name; } signatories[] = {
            { "PropCusID", &gPropertyCustodianName },   { "NotedByID", &gNotedByName },
            { "ReviewedByID", &gReviewedByName },       { "ApprovedByID", &gApprovedByName },
            { "ReceivingOfficer", &gReceivingOfficerName }, { "ValidatingOfficer", &gValidatingOfficerName },
            { "CheckedByID", &gCheckedByName },
        };
        clsAssetManager lookup;
        for (const auto& s : signatories)
            if (lookup.SearchEmp_byEmp(rs.text(QString::fromLatin1(s.column))))
                *s.name = lookup.Description;
        rs.close();
    } catch (const std::exception& e) {
        ui::MsgBox(description(e) + QStringLiteral("in Sub HospitalInfo Loading"), ui::vbCritical, QString());
    }
}

void Main()
{
    static const QString stageText[] = { QString(), QStringLiteral(". Check login DLL(currentuser.dll)"),
                                         QStringLiteral(". Check FA System Data"),
                                         QStringLiteral(". Check User's Right Setting") };
    int stage = 1;
    try {
        releaseStartupObjects();
        fsoStore() = std::make_unique<ui::FileSystemObject>();
        gFSO = fsoStore().get();
        userStore() = std::make_unique<logon::clsCurrentUser>();
        gUser = userStore().get();
        gUser->PasswordDeptCode = QStringLiteral("FA");
        gUser->ShowMain();
        if (!gUser->Connected())
            return;
        // One copy per user and data: the lock is taken for the data the
        // log-on opened (the user may have chosen another data folder or
        // server there), so another folder's copy never stops this one.
        if (ui::PrevInstance(instanceScope(gUser->profile()))) {
            releaseStartupObjects();
            ui::MsgBox(QStringLiteral("Fixed Asset Program is Already Loaded.") + QStringLiteral("\n") +
                           QStringLiteral("Check on Windows Task Manager."),
                       ui::vbCritical | ui::vbOKOnly);
            return;
        }
        gUser->SQLConnection().setDefaultDatabase(QStringLiteral("RIDOVADEDU"));
        gConn = &gUser->SQLConnection();
        // The program's end closes the connection (an open transaction rolls back).
        ui::setProgramEnd([] {
            if (gConn)
                gConn->close();
        });
        gEmployeeCode = gUser->EmployeeCode();
        gConn->setCursorLocation(db::adUseClient);

        stage = 2;
        HospitalInfo();
        {
            const db::Recordset rs = gConn->query(QStringLiteral("SELECT ClientName FROM PATIENT_DATA..tbHospitalInfo") +
                                                  gConn->dialect().limit(1));
            if (!rs.eof())
                gClientName = rs.text(QStringLiteral("ClientName"));
        }
        {
            const db::Recordset clock = gConn->serverClock();
            gServerDateTime = vb::GeneralDate(clock.field(QStringLiteral("CurrentDateTime")).toDateTime());
            gServerDate = vb::Format(clock.field(QStringLiteral("CurrentDate")).text(), QStringLiteral("mm/dd/yy"));
            gServerDate2 = gServerDate;
        }
        gReportsPath = ui::programFolder() + QStringLiteral("\\Reports");

        stage = 3;
        {
            const db::Recordset rs = gConn->query(
                QStringLiteral("SELECT right_code1, right_code2 FROM PASSWORD..TBPASSWORDMAIN "
                               "WHERE EMPLOYEEID = ? AND DepartmentID = ?") + gConn->dialect().limit(1),
                { gEmployeeCode.trimmed(), QStringLiteral("FA") });
            if (!rs.eof()) {
                gRightCode1 = rs.text(QStringLiteral("right_code1"));
                gRightCode2 = rs.text(QStringLiteral("right_code2"));
            } else {
                gRightCode1 = QStringLiteral("F");
            }
        }
        // Exactly "F", untrimmed: a requester. Any other code, an empty one
        // included, opens the main window, whose guarded commands stay off
        // until the user's access codes turn them on.
        const bool requester = gRightCode1 == QLatin1String("F");
        const QString first = requester ? QStringLiteral("mfrmRequestsForm") : QStringLiteral("mdiRidovAdedu");
        const bool opened = requester
            ? openers::open(first, { { QStringLiteral("Caption"), QStringLiteral("Requests Form") } })
            : openers::open(first);
        if (!opened)
            throw std::runtime_error(QStringLiteral("The window %1 is not available.").arg(first).toStdString());
    } catch (const std::exception& e) {
        ui::MsgBox(description(e) + stageText[stage], ui::vbCritical, ui::appTitle() + QStringLiteral(".Sub Main Loading"));
    }
}
