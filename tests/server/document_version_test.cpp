// Edits of one document from two workstations: each saves only over the
// version it loaded, so the second is refused and told.
#include "server/document_version.h"
#include "support/consistency.h"
#include "support/db_fixture.h"

using namespace testsupport;

namespace {

// Both tests walk the same table of cases, so a kind of document added to it gets the refusal test
// and the race without further code. The number D-1 is fixed in the statements, in edit() and in
// the reads, and must stay the same in all of them.
class DocumentVersionTest : public DbTest {
protected:
    struct Case {
        const docversion::Kind* kind;
        const char* insert;
        const char* edit; // a field the edit writes, after its claim
    };
    // No insert names a version, and the first test expects such a row to read as version 0.
    // Receiving and purchase return share tbFACAHeader: a report is found by CANum with no
    // transType, a return by RTNum.
    const QVector<Case> cases = {
        { &docversion::kRequisition, "INSERT INTO tbFARIVHeader (RIVNum, RIVStatus) VALUES ('D-1', '0')",
          "UPDATE tbFARIVHeader SET Purpose = ? WHERE RIVNum = 'D-1'" },
        { &docversion::kOrder, "INSERT INTO tbFAPOHeader (PONum, POStatus) VALUES ('D-1', '1')",
          "UPDATE tbFAPOHeader SET Remarks = ? WHERE PONum = 'D-1'" },
        { &docversion::kReceiving, "INSERT INTO tbFACAHeader (CANum, CAStatus) VALUES ('D-1', '1')",
          "UPDATE tbFACAHeader SET Remarks = ? WHERE CANum = 'D-1' AND transType IS NULL" },
        { &docversion::kPurchaseReturn, "INSERT INTO tbFACAHeader (RTNum, transType, CANum) VALUES ('D-1', 'RET', 'X')",
          "UPDATE tbFACAHeader SET Purpose = ? WHERE RTNum = 'D-1'" },
        { &docversion::kWithdrawal, "INSERT INTO tbFAWDHeader (WDNum) VALUES ('D-1')",
          "UPDATE tbFAWDHeader SET Purpose = ? WHERE WDNum = 'D-1'" },
        { &docversion::kIssueReturn, "INSERT INTO tbFARTHeader (RTNum) VALUES ('D-1')",
          "UPDATE tbFARTHeader SET Purpose = ? WHERE RTNum = 'D-1'" },
        { &docversion::kTransferRequest, "INSERT INTO tbFASRHeader (SRNum, SRStatus) VALUES ('D-1', '1')",
          "UPDATE tbFASRHeader SET IsRush = ? WHERE SRNum = 'D-1'" },
    };
    // One workstation's edit: loaded at `loaded`, written as `text`.
    static void edit(db::Connection& c, const Case& k, qint64 loaded, const QString& text)
    {
        // The claim comes before the write in one transaction, so a refused edit throws before its
        // text is sent.
        db::Transaction t(c);
        docversion::claim(c, *k.kind, "D-1", loaded);
        c.execute(QString::fromLatin1(k.edit), { text });
        t.commit();
    }
};

TEST_F(DocumentVersionTest, TheSecondEditOfOneLoadIsRefused)
{
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind->table);
        // This must run before the insert, while D-1 has no row: a missing document may not pass
        // for one at version 0.
        EXPECT_THROW(edit(conn(), k, 0, "1"), db::DbError); // no such document
        conn().execute(QString::fromLatin1(k.insert));
        const qint64 loaded = docversion::read(conn(), *k.kind, "D-1");
        EXPECT_EQ(loaded, 0);
        // This edit takes the version from 0 to 1, so the next one, still holding 0, no longer
        // matches. The edit after the reload claims 1 and leaves 2.
        edit(conn(), k, loaded, "1");
        try {
            edit(conn(), k, loaded, "2");
            ADD_FAILURE() << "saved over another edit";
        } catch (const docversion::ChangedElsewhere& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QString("%1 D-1 was changed on another workstation since you opened it. Your changes were not saved; "
                              "close it and open it again to see the other changes.")
                          .arg(k.kind->name));
        }
        // Loaded again, it saves.
        edit(conn(), k, docversion::read(conn(), *k.kind, "D-1"), "1");
        EXPECT_EQ(docversion::read(conn(), *k.kind, "D-1"), 2);
    }
    // A receiving report and a purchase return of the same number are two documents.
    conn().execute("INSERT INTO tbFACAHeader (CANum, CAStatus) VALUES ('D-2', '1')");
    // The return holds D-2 in CANum too. A claim of the report that looked at CANum alone would
    // raise this row as well, and the read below would give 1.
    conn().execute("INSERT INTO tbFACAHeader (RTNum, transType, CANum) VALUES ('D-2', 'RET', 'D-2')");
    docversion::claim(conn(), docversion::kReceiving, "D-2", 0);
    EXPECT_EQ(docversion::read(conn(), docversion::kPurchaseReturn, "D-2"), 0);
}

TEST_F(DocumentVersionTest, TwoWorkstationsSavingOneLoadedDocument)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "two writers at once need the server engine";
    auto a = database().openAnother();
    auto b = database().openAnother();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind->table);
        conn().execute(QString::fromLatin1(k.insert));
        // Each round starts from the version the last one left, so D-1 stands at 25 after the
        // loop.
        for (int round = 0; round < 25; ++round) {
            // Both opened the document at the same version.
            const qint64 loaded = docversion::read(conn(), *k.kind, "D-1");
            const auto r = race(*a, *b, [&](db::Connection& c, int who) { edit(c, k, loaded, who ? "B" : "A"); });
            ASSERT_EQ(winners(r), 1) << r[0].toStdString() << " / " << r[1].toStdString();
            // A writer's text is empty when it saved. With r[0] empty the winner is 0, and r[1]
            // holds the refusal.
            const int winner = r[0].isEmpty() ? 0 : 1;
            EXPECT_TRUE(r[1 - winner].contains("was changed on another workstation")) << r[1 - winner].toStdString();
            // One step up, not two: the refused writer left no trace in the version.
            EXPECT_EQ(docversion::read(conn(), *k.kind, "D-1"), loaded + 1);
        }
        EXPECT_EQ(disagreements(conn()), QStringList());
    }
}

} // namespace
