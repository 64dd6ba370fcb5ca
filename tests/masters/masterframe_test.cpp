// The masters' shared report of an add that failed: taken by another
// workstation in between, or a failure, whose reasons all reach the user.
#include "db/dberror.h"
#include "masters/masterframe.h"
#include "masters/masters_support.h"
#include "ui/msgbox.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace testsupport;

namespace {

// Calls storedMeanwhile with one fixed save error and a different check in each case, then
// compares the answer and the messages shown. A check that returns true gives true and no message.
// One that returns false gives false and shows the save error; one that throws does the same, with
// its own reason on a second line.
TEST(StoredMeanwhileTest, TakenIsARefusalAndEveryFailureIsShownWithAllItsReasons)
{
    struct Case {
        const char* name;
        // Stands in for the lookup that tells whether the record is there by now; it may throw.
        std::function<bool()> stored;
        bool taken;
        QStringList shown;
    };
    const QList<Case> cases = {
        { "stored by another workstation", [] { return true; }, true, {} },
        { "not stored: the save's own failure", [] { return false; }, false,
          { "Error saving: UNIQUE constraint failed|x|BUILD FILE" } },
        { "the check fails too", []() -> bool { throw db::DbError(QStringLiteral("connection lost")); }, false,
          { "Error saving: UNIQUE constraint failed\nconnection lost|x|BUILD FILE" } },
        { "the check fails with a plain error", []() -> bool { throw std::runtime_error("out of memory"); }, false,
          { "Error saving: UNIQUE constraint failed\nout of memory|x|BUILD FILE" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, messages of the previous case would be counted in this one.
        ui::seam::reset();
        const db::DbError saveError(QStringLiteral("UNIQUE constraint failed"));
        EXPECT_EQ(masters::storedMeanwhile(saveError, c.stored, QStringLiteral("Error saving: %1"), ui::vbCritical,
                                           masters::frameCaption()),
                  c.taken);
        EXPECT_EQ(S(shownMessages()), S(c.shown));
    }
    ui::seam::reset();
}

} // namespace
