#pragma once
// For tests that open many windows through their openers: a logged-on user
// who holds every access code, with transfers and repairs offered, and the
// shown window of a name.
#include "foundation/globals.h"
#include "support/logon_helpers.h"
#include "ui/form.h"

#include <QApplication>

namespace testsupport {

class AllWindowsTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        addLogonUser("jdc", "E001", "DELA CRUZ, JUAN PABLO", "correct horse");
        setRightCodes("E001", "A", "A");
        conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) SELECT 'E001', AccessID, '1' FROM accesstypes");
        gEmployeeCode = QStringLiteral("E001");
        gShowRepairButton = gShowTransferButton = true;
    }
};

// The visible window of that objectName, if one is shown.
inline ui::Form* shownForm(const QString& name)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<ui::Form*>(w); f && f->objectName() == name && f->isVisible())
            return f;
    return nullptr;
}

} // namespace testsupport
