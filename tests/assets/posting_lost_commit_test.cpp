// A posting whose connection to the server is lost at its COMMIT: the
// session ended just before the COMMIT (nothing saved), or the COMMIT
// reaching the server and its answer cut on the way back (all saved). Once
// connected again the posting asks the database, and what the user is told
// matches what the database holds, round after round.
#include "assets/acknowledgement_fixture.h"
#include "assets/posting/posting_data.h"
#include "db/outcome.h"
#include "platform/commit_fault.h"
#include "ui/failure.h"

using namespace testsupport;

namespace {

class PostingLostCommitTest : public AcknowledgementTest {};

TEST_F(PostingLostCommitTest, WhatTheUserIsToldMatchesTheDatabaseEveryTime)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    QStringList notices;
    db::Connection::setConnectionNotice([&](const QString& t) { notices << t; });
    CommitFault commitFault(conn(), database().profile());
    db::Connection& ws = commitFault.workstation();
    using Fault = CommitFault::Fault;
    Fault fault = CommitFault::EndedBeforeCommit;
    int saved = 0;
    int unsaved = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        // A pending unit of its own for each round.
        const QString record = QString::number(100 + round);
        const QString propNum = QStringLiteral("1061-2021-%1").arg(100 + round, 4, 10, QLatin1Char('0'));
        conn().execute("INSERT INTO tbFAAssetManager (RecordNumber, CANum, PONum, RIVNum, ItemID, Quantity, Cancelled, "
                       "Posted, DeptID, EmpID, SupplierID, UnitCost, DateAcquired, SalvageValue, IVNum) VALUES (?, 'CA-001', "
                       "'PO-5', 'RIV-3', '100', 1, 0, NULL, '0203', 'E1', 'S1', 100000, '2021-03-15', 1000, 'IV-7')",
                       { record });
        fault = (round * 7) % 3 == 0 ? CommitFault::AnswerCut : CommitFault::EndedBeforeCommit;
        notices.clear();
        posting::AssetEntry e = receivedEntry(record, propNum);
        QString told;
        try {
            db::Transaction tx(ws);
            posting::postAsset(ws, e);
            commitFault.arm(fault);
            tx.commit([&e](db::Connection& c) { return posting::postingSaved(c, e.recordNumber, e.propertyNumber); });
            told = QStringLiteral("saved");
        } catch (const db::OutcomeError& o) {
            EXPECT_EQ(o.outcome(), db::OutcomeError::Outcome::NotSaved);
            told = ui::failureText(o);
        }
        EXPECT_FALSE(commitFault.armed());
        EXPECT_EQ(notices, QStringList{ db::Connection::restoredMessage() });
        const bool inDatabase =
            valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE RecordNumber = ? AND Posted = 1 AND PropNum = ?",
                    { record, propNum }) == "1";
        if (told == QLatin1String("saved")) {
            ++saved;
            EXPECT_TRUE(inDatabase);
            EXPECT_EQ(fault, CommitFault::AnswerCut);
        } else {
            ++unsaved;
            EXPECT_FALSE(inDatabase);
            EXPECT_TRUE(told.contains("was not saved")) << told.toStdString();
            EXPECT_EQ(fault, CommitFault::EndedBeforeCommit);
        }
    }
    EXPECT_GT(saved, 0);
    EXPECT_GT(unsaved, 0);
    EXPECT_EQ(commitFault.cuts(), saved);
    db::Connection::setConnectionNotice({});
}

} // namespace
