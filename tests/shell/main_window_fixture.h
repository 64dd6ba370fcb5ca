#pragma once
// The main window's tests: a user "jdc" (E001) with right codes A/A, the
// company's name and address, and helpers for access codes and settings.
#include "foundation/openers.h"
#include "logon/userstore.h"
#include "shell/mdiRidovAdedu.h"
#include "support/logon_helpers.h"
#include "foundation/mod_Main.h"

#include <QStringList>
#include <QVariant>

namespace testsupport {

class MainWindowTest : public testsupport::LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("jdc", "E001", "DELA CRUZ, JUAN PABLO", "correct horse");
        setRightCodes("E001", "A", "A");
        logon::UserStore(conn()).setSetting("CompanyName", "St. Luke Medical Center");
        conn().execute("INSERT INTO tbFAAssigna (HospAddress, YearLength) VALUES ('12 Rizal Ave.', 2)");
    }
    void grant(const QStringList& codes)
    {
        for (const QString& c : codes)
            conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) VALUES ('E001', ?, '1')", { c });
    }
    void setting(const QString& id, const QVariant& status)
    {
        conn().execute("UPDATE tbProgramSetting SET settingStatus = ? WHERE settingID = ?", { status, id });
    }
    void start()
    {
        answerLogon("jdc", "correct horse");
        Main();
        ASSERT_TRUE(mdiRidovAdedu::isOpen());
    }
    QStringList userLog() { return rowsOf("SELECT userid, Module, Remarks FROM tbFaUserLogs ORDER BY LogID"); }
    // What the alert window was asked to show, when no alert window is built yet.
    static QStringList& alerts()
    {
        static QStringList a;
        return a;
    }
    static bool& recording()
    {
        static bool r = false;
        return r;
    }
    QStringList* recordAlerts()
    {
        alerts().clear();
        if (!openers::has("frmAlarm")) {
            openers::set("frmAlarm", [](const QVariantMap& a) { alerts() << a.value("alertName").toString(); });
            recording() = true;
        }
        return &alerts();
    }
    void TearDown() override
    {
        if (mdiRidovAdedu::exists())
            mdiRidovAdedu::instance().hide();
        LogonTest::TearDown();
    }
};

} // namespace testsupport
