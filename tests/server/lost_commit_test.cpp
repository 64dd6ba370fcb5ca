// Documents whose COMMIT loses its connection: the session ended just before
// the COMMIT (nothing saved), or the COMMIT reaching the server and its answer
// cut on the way back (all saved). Once connected again each document's own
// look-up is asked, and what the user would be told matches what the
// database holds, for every kind of document in the table.
#include "assets/movements/movements_data.h"
#include "assets/tools/tools_data.h"
#include "db/outcome.h"
#include "maintenance/maintenance_data.h"
#include "platform/commit_fault.h"
#include "procurement/orders/order_data.h"
#include "procurement/receiving/receiving_posting.h"
#include "procurement/receiving_fixture.h"
#include "procurement/requisitions/requisition_data.h"
#include "server/document_version.h"
#include "stock/materials_data.h"
#include "stock/transfer_request_data.h"
#include "support/consistency.h"
#include "support/scoped.h"
#include "ui/failure.h"

#include <functional>

using namespace testsupport;

namespace {

// One kind of document: `prepare` writes, with the test's own connection,
// what the round's document needs and returns its key; `act` saves or posts
// it on the workstation's connection inside its transaction, as its window
// does; `saved` is the look-up its window hands to the commit; `stored` reads
// the outcome with the test's own connection.
struct Document {
    const char* name;
    // The round number rises through the whole test and is never reset, so keys built from it do
    // not repeat between faults or kinds.
    std::function<QString(db::Connection& c, int round)> prepare;
    std::function<void(db::Connection& ws, const QString& key)> act;
    // It runs on the connection that the commit hands it and must answer from what the database
    // holds.
    std::function<bool(db::Connection& c, const QString& key)> saved;
    // Kept apart from `saved` and written as direct SQL, so that a mistake in the window's look-up
    // cannot confirm itself.
    std::function<bool(db::Connection& c, const QString& key)> stored;
};

// The documents refer to rows that are not created here, such as order PO-26-00001, employee E001
// and supplier S01. They must be in place from the set-up before prepare runs.
class LostCommitTest : public ReceivingTest {
protected:
    // The statement must be a single COUNT, since any text other than "0" is taken as found.
    bool has(const char* sql, const QVariantList& values) { return valueOf(sql, values) != "0"; }

    // Several lambdas hold `this`, so the list may not outlive the test. Where the key is known
    // only after act has run, the entry's lambdas share it through a shared pointer, which stays
    // valid after this method returns.
    std::vector<Document> documents()
    {
        std::vector<Document> d;
        d.push_back({ "receiving post",
                      [](db::Connection& c, int round) {
                          // Round 1 gives RR-26-00101. Starting above 100 keeps these numbers
                          // clear of low ones such as RR-26-00001, which the schedule below refers
                          // to.
                          const QString number = QStringLiteral("RR-26-%1").arg(100 + round, 5, 10, QLatin1Char('0'));
                          c.callProcedure("spFA_SaveCAHeader",
                                          { number, "12/21/2026", "INV-1", "12/21/2026", "DR-1", "12/21/2026", "PO-26-00001",
                                            "0", "0", "0", "E001", "", "1", "", "12/21/2026", "12/21/2026", "12/21/2026",
                                            "E001", "0", "S01", "0", "0", "0", "", "0", "", "1" });
                          // The post is expected to turn this one line into two units of the
                          // register, which is the count that `stored` looks for.
                          c.callProcedure("spFA_SaveCADetail",
                                          { number, QString::number(900 + round), "2026001", "", "1", "1", "2", "100", "0", "0", "0", "1", "0", "", "",
                                            "PO-26-00001", "E001", "D01", "1", "", "0" });
                          return number;
                      },
                      [](db::Connection& ws, const QString& key) {
                          // The claim runs in the same transaction as the post, and an empty
                          // answer means that the post may go on.
                          ASSERT_EQ(receiving::claimForPost(ws, key), "");
                          receiving::postReport(ws, key, { "E001", false });
                      },
                      [](db::Connection& c, const QString& key) { return receiving::reportInStatus(c, key, "3"); },
                      [this](db::Connection&, const QString& key) {
                          const bool posted = has("SELECT COUNT(*) FROM tbFACAHeader WHERE CANum = ? AND CAStatus = '3'", { key });
                          // The units come with the post or not at all.
                          EXPECT_EQ(valueOf("SELECT COUNT(*) FROM tbFAAssetManager WHERE CANum = ?", { key }),
                                    posted ? "2" : "0");
                          return posted;
                      } });
        // post() answers with the status it met, so an unposted one shows that there was something
        // to post. The window's look-up asks for kPosted, while the direct query below reads it as
        // status 3.
        d.push_back({ "order post",
                      [this](db::Connection&, int round) {
                          const QString number = QStringLiteral("PO-26-%1").arg(100 + round, 5, 10, QLatin1Char('0'));
                          order(qPrintable(number), "1", "S01", QDate(2026, 12, 21), "0");
                          return number;
                      },
                      [](db::Connection& ws, const QString& key) { ASSERT_TRUE(orders::isUnposted(orders::post(ws, key))); },
                      [](db::Connection& c, const QString& key) { return orders::inStatus(c, key, orders::kPosted); },
                      [this](db::Connection&, const QString& key) {
                          return has("SELECT COUNT(*) FROM tbFAPOHeader WHERE PONum = ? AND POStatus = '3'", { key });
                      } });
        d.push_back({ "requisition cancel",
                      [](db::Connection& c, int round) {
                          const QString number = QStringLiteral("PRS-26-%1").arg(100 + round, 5, 10, QLatin1Char('0'));
                          // The requisition starts open, in status 1, and a cancelled one is read
                          // back as 2. A lost cancellation therefore leaves a status that neither
                          // look-up accepts.
                          c.execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequisitionerID, DepartmentID, RIVStatus) "
                                    "VALUES (?, ?, 'E001', 'D01', '1')",
                                    { number, QDate(2026, 12, 1) });
                          return number;
                      },
                      [](db::Connection& ws, const QString& key) {
                          ASSERT_TRUE(requisitions::isOpenStatus(requisitions::cancel(ws, key, QDate(2026, 12, 21), "E001")));
                      },
                      [](db::Connection& c, const QString& key) { return requisitions::inStatus(c, key, requisitions::kCancelled); },
                      [this](db::Connection&, const QString& key) {
                          return has("SELECT COUNT(*) FROM tbFARIVHeader WHERE RIVNum = ? AND RIVStatus = '2'", { key });
                      } });
        // An edit: saved only when its version was raised past the one loaded.
        d.push_back({ "requisition edit",
                      [](db::Connection& c, int round) {
                          // The numbers start at 200 here because the cancelled requisitions above
                          // use the same prefix from 100 on.
                          const QString number = QStringLiteral("PRS-26-%1").arg(200 + round, 5, 10, QLatin1Char('0'));
                          // The row starts at version 4, the number that the claim and the look-up
                          // both name. A saved edit leaves it at 5, which is past 4 and counts as
                          // saved; a lost one leaves it at 4.
                          c.execute("INSERT INTO tbFARIVHeader (RIVNum, RIVDate, RequisitionerID, DepartmentID, RIVStatus, "
                                    "Purpose, RowVersion) VALUES (?, ?, 'E001', 'D01', '1', 'OLD', 4)",
                                    { number, QDate(2026, 12, 1) });
                          return number;
                      },
                      [](db::Connection& ws, const QString& key) {
                          docversion::claim(ws, docversion::kRequisition, key, 4);
                          ws.execute("UPDATE tbFARIVHeader SET Purpose = 'NEW' WHERE RIVNum = ?", { key });
                      },
                      [](db::Connection& c, const QString& key) { return docversion::saved(c, docversion::kRequisition, key, 4); },
                      [this](db::Connection&, const QString& key) {
                          return has("SELECT COUNT(*) FROM tbFARIVHeader WHERE RIVNum = ? AND Purpose = 'NEW'", { key });
                      } });
        d.push_back({ "transfer request post",
                      [](db::Connection& c, int round) {
                          const QString number = QString::number(500 + round);
                          c.execute("INSERT INTO tbFASRHeader (SRNum, SRDate, RequisitionerID, DepartmentID, SRStatus) "
                                    "VALUES (?, ?, 'E001', 'D01', '1')",
                                    { number, QDate(2026, 12, 1) });
                          return number;
                      },
                      [](db::Connection& ws, const QString& key) {
                          // The answer is the status the request was in, 1 as inserted above.
                          // value_or turns a missing answer into empty text, so the check fails
                          // plainly instead of reading an empty optional.
                          ASSERT_EQ(stock::postRequest(ws, key, QDate(2026, 12, 21)).value_or(QString()), "1");
                      },
                      [](db::Connection& c, const QString& key) { return stock::requestInStatus(c, key, "3"); },
                      [this](db::Connection&, const QString& key) {
                          return has("SELECT COUNT(*) FROM tbFASRHeader WHERE SRNum = ? AND SRStatus = '3'", { key });
                      } });
        // A new document: its number is drawn in the transaction that is lost.
        auto gatePass = std::make_shared<QString>();
        // prepare has no key to give, because the number exists only once act has saved the pass.
        // act leaves it in the shared string, and the two look-ups read it from there and ignore
        // their key.
        d.push_back({ "gate pass",
                      [](db::Connection&, int) { return QString(); },
                      [gatePass](db::Connection& ws, const QString&) {
                          maintenance::GatePass g;
                          g.requisitionerId = "E001";
                          g.departmentId = "D01";
                          g.returnDepartmentId = "D02";
                          g.requestDate = QDate(2026, 12, 21);
                          g.returnDate = QDate(2026, 12, 28);
                          g.userId = "E001";
                          maintenance::GatePassLine l;
                          l.itemCode = "1";
                          l.quantity = "1";
                          *gatePass = maintenance::saveNewGatePass(ws, g, { l });
                      },
                      [gatePass](db::Connection& c, const QString&) {
                          // A new document has no loaded version to compare with, hence nullopt.
                          return docversion::saved(c, docversion::kGatePass, *gatePass, std::nullopt);
                      },
                      [this, gatePass](db::Connection&, const QString&) {
                          return has("SELECT COUNT(*) FROM tbFAGatePass WHERE GatePassNum = ?", { *gatePass });
                      } });
        d.push_back({ "asset status",
                      [](db::Connection& c, int round) {
                          // Round 25 gives PN-9025 with record number 9025. The units of the
                          // transfers and repairs below use the 8000s, so the two sets do not
                          // meet.
                          const QString propNum = QStringLiteral("PN-9%1").arg(round, 3, 10, QLatin1Char('0'));
                          // A unit of the register outside the counts (a spare part's).
                          c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Quantity, Cancelled, Posted, "
                                    "FAStat) VALUES (?, ?, '2', 1, 0, 1, '1')",
                                    { QString::number(9000 + round), propNum });
                          return propNum;
                      },
                      [](db::Connection& ws, const QString& key) { registertools::updateAssetStatus(ws, key, "4"); },
                      [](db::Connection& c, const QString& key) { return registertools::hasAssetStatus(c, key, "4"); },
                      [this](db::Connection&, const QString& key) {
                          // The unit was inserted with status 1, so a 4 found here comes from the
                          // update.
                          return has("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum = ? AND FAStat = '4'", { key });
                      } });
        // A transfer and a repair: the register's holder changed and the
        // movement's row written, each under its serial.
        const auto unit = [](db::Connection& c, int round) {
            const QString propNum = QStringLiteral("PN-8%1").arg(round, 3, 10, QLatin1Char('0'));
            // Department, employee and status must agree with holder() below, which stands for
            // what the window had loaded when the user began.
            c.execute("INSERT INTO tbFAAssetManager (RecordNumber, PropNum, ItemID, Quantity, Cancelled, Posted, DeptID, EmpID, "
                      "SectionID, FAStat, isRepair) VALUES (?, ?, '2', 1, 0, 1, 'D01', 'E001', '', '1', 0)",
                      { QString::number(8000 + round), propNum });
            return propNum;
        };
        const auto holder = [] {
            // moveAsset and markUnderRepair are both asserted to succeed with this holder. If the
            // row written by `unit` changes, this has to change with it.
            movements::Holder was;
            was.deptId = "D01";
            was.empId = "E001";
            was.faStat = "1";
            return was;
        };
        const auto transfer = [](const QString& propNum) {
            // Built twice, once to be written and once for the look-up, which gets only the
            // property number. Everything in it must come out the same both times: PN-8029 gives
            // serial TPN-8029, and the dates are fixed. A value taken from the clock could make
            // the look-up ask for a row that was never written.
            movements::TransferRow r;
            r.serial = QStringLiteral("T") + propNum;
            r.propNum = propNum;
            r.deptFrom = "D01";
            r.empFrom = "E001";
            r.deptTo = "D02";
            r.empTo = "E002";
            r.reason = "MOVED TO PHARMACY";
            r.userId = "E001";
            r.transferDate = r.logOnDate = QDate(2026, 12, 21);
            return r;
        };
        d.push_back({ "asset transfer", unit,
                      [holder, transfer](db::Connection& ws, const QString& key) {
                          // The register is changed first, and the movement's row is written only
                          // if that succeeded. Both stand in the one transaction that the fault
                          // hits.
                          ASSERT_TRUE(movements::moveAsset(ws, key, holder(), "D02", "E002", ""));
                          movements::insertTransfer(ws, transfer(key));
                      },
                      [transfer](db::Connection& c, const QString& key) { return movements::transferSaved(c, transfer(key)); },
                      [this](db::Connection&, const QString& key) {
                          const bool moved = has("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum = ? AND DeptID = 'D02'", { key });
                          // Compares the two findings with each other, so a transfer row without a
                          // moved unit fails, and so does a moved unit without its row.
                          EXPECT_EQ(has("SELECT COUNT(*) FROM tbFAAssetTransfer WHERE PropNum = ?", { key }), moved);
                          return moved;
                      } });
        const auto repair = [](const QString& propNum) {
            // Built twice, like the transfer's row, so it too may depend on the property number
            // alone. Its serial starts with R.
            movements::RepairRow r;
            r.serial = QStringLiteral("R") + propNum;
            r.propNum = propNum;
            r.deptFrom = "D01";
            r.empFrom = "E001";
            r.deptTo = "D02";
            r.reason = "NO DISPLAY";
            r.repairType = "0";
            r.userId = "E001";
            r.repairDate = r.logOnDate = QDate(2026, 12, 21);
            return r;
        };
        d.push_back({ "asset repair", unit,
                      [holder, repair](db::Connection& ws, const QString& key) {
                          ASSERT_TRUE(movements::markUnderRepair(ws, key, holder()));
                          movements::insertRepair(ws, repair(key));
                      },
                      [repair](db::Connection& c, const QString& key) { return movements::repairSaved(c, repair(key)); },
                      [this](db::Connection&, const QString& key) {
                          // The unit starts with isRepair at 0, so 1 shows that the mark was
                          // saved. The repair row must then exist as well, and must be absent
                          // otherwise.
                          const bool marked = has("SELECT COUNT(*) FROM tbFAAssetManager WHERE PropNum = ? AND isRepair = 1", { key });
                          EXPECT_EQ(has("SELECT COUNT(*) FROM tbFAAssetRepair WHERE PropNum = ?", { key }), marked);
                          return marked;
                      } });
        const auto schedule = [](const QString& number) {
            // The look-up rebuilds the schedule from its number, so all other fields are
            // constants.
            maintenance::Schedule s;
            s.number = number;
            s.date = QDate(2027, 1, 15);
            s.remarks = "CALIBRATION";
            s.sequence = "O";
            s.numOfDays = "30";
            return s;
        };
        d.push_back({ "maintenance schedule",
                      [](db::Connection&, int round) { return QString::number(700 + round); },
                      [schedule](db::Connection& ws, const QString& key) {
                          // Each round schedules the same asset, so only the schedule's number,
                          // 700 plus the round, tells the rows apart.
                          maintenance::ScheduledAsset a;
                          a.propNum = "PN-0001";
                          a.itemCode = "1";
                          a.itemDesc = "X-RAY MACHINE";
                          a.department = "RADIOLOGY";
                          a.acqDate = "12/21/2026";
                          a.rrNumber = "RR-26-00001";
                          maintenance::saveScheduledAsset(ws, schedule(key), a, false);
                      },
                      [schedule](db::Connection& c, const QString& key) { return maintenance::scheduleSaved(c, schedule(key)); },
                      [this](db::Connection&, const QString& key) {
                          return has("SELECT COUNT(*) FROM tbfaAssetMaintenance WHERE AMNum = ?", { key });
                      } });
        // A count has no document: its look-up is the last stock-card row it wrote.
        auto count = std::make_shared<stock::WrittenCount>();
        // The key is the counted quantity and not a document number. It grows by one each round,
        // so `stored` can tell this round's adjustment from those of earlier rounds.
        d.push_back({ "materials count",
                      [](db::Connection&, int round) { return QString::number(10 + round); },
                      [count](db::Connection& ws, const QString& key) {
                          QVector<stock::CountLine> lines{ { "2", key } };
                          // The counts are checked before they are saved, and nullopt means that
                          // nothing stands against them. What saveCounts returns is kept for the
                          // look-up, which cannot be made from the key.
                          ASSERT_EQ(stock::checkCounts(ws, lines), std::nullopt);
                          *count = stock::saveCounts(ws, lines, "E001", true);
                      },
                      [count](db::Connection& c, const QString&) { return stock::countSaved(c, *count); },
                      [this, count](db::Connection&, const QString& key) {
                          return has("SELECT COUNT(*) FROM tbFAStockCard WHERE ItemID = '2' AND TransClass = 'ADJ' AND Quantity = ?",
                                     { key.toInt() });
                      } });
        return d;
    }
};

TEST_F(LostCommitTest, WhatTheUserIsToldMatchesTheDatabaseForEveryDocument)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    QStringList notices;
    // The notice is set for the class, not for one connection, and it refers to the local list.
    // The guard below is declared after the list, so it clears the notice before the list is gone,
    // also when the test returns early.
    db::Connection::setConnectionNotice([&](const QString& t) { notices << t; });
    const ScopeExit noticeBack([] { db::Connection::setConnectionNotice({}); });
    CommitFault commitFault(conn(), database().profile());
    db::Connection& ws = commitFault.workstation();
    // Fixes the workstation's clock on the date most of the documents carry, so the result does
    // not depend on the day the test runs.
    ws.setClockOverride(QDateTime(QDate(2026, 12, 21), QTime(10, 0)));
    using Fault = CommitFault::Fault;
    // The account whose count the receiving posts draw property numbers from.
    conn().execute("INSERT INTO tbFACategory (CategoryID, Category, PropertyCount) VALUES ('101', 'EQUIPMENT', 7)");
    int round = 0;
    int cuts = 0;
    for (const Document& doc : documents()) {
        // The order makes the restored connection meet different sequels: a cut after an ended
        // session, a cut after a cut, an ended session after a cut and, at the next document, one
        // ended session after another.
        for (const Fault f : { CommitFault::EndedBeforeCommit, CommitFault::AnswerCut, CommitFault::AnswerCut,
                                CommitFault::EndedBeforeCommit }) {
            SCOPED_TRACE(doc.name);
            SCOPED_TRACE(f == CommitFault::AnswerCut ? "answer cut" : "ended before the commit");
            // Written through the test's own connection, outside the workstation's transaction, so
            // the fault cannot take these rows away.
            const QString key = doc.prepare(conn(), ++round);
            // Cleared after prepare, so the check below sees just the notices of this round.
            notices.clear();
            QString told;
            try {
                // The transaction lives inside the try block, so it has ended before a handler
                // runs and before `stored` reads the database.
                db::Transaction tx(ws);
                doc.act(ws, key);
                // A failed ASSERT inside act leaves only that lambda. Without this check the test
                // would go on to commit work that was not done.
                if (testing::Test::HasFatalFailure())
                    return;
                // Armed after act, so that the fault strikes the commit and not one of the
                // document's own statements.
                commitFault.arm(f);
                // With the answer cut, the look-up finds the document and commit returns as usual,
                // so the user is told "saved". With the session ended before the COMMIT it finds
                // nothing, and commit throws.
                tx.commit([&](db::Connection& c) { return doc.saved(c, key); });
                told = QStringLiteral("saved");
            } catch (const db::OutcomeError& o) {
                // With a look-up at hand the outcome has to be settled: Unknown would be a failure
                // here.
                EXPECT_EQ(o.outcome(), db::OutcomeError::Outcome::NotSaved);
                told = ui::failureText(o);
            }
            EXPECT_FALSE(commitFault.armed()) << "the commit was not reached";
            cuts += f == CommitFault::AnswerCut ? 1 : 0;
            // Exactly one notice is expected, so the connection was lost and restored once in the
            // round.
            EXPECT_EQ(notices, QStringList{ db::Connection::restoredMessage() });
            const bool inDatabase = doc.stored(conn(), key);
            if (f == CommitFault::AnswerCut) {
                EXPECT_EQ(told, "saved");
                EXPECT_TRUE(inDatabase);
            } else {
                EXPECT_TRUE(told.contains("was not saved")) << told.toStdString();
                EXPECT_FALSE(inDatabase);
            }
        }
    }
    // Compares the cuts that were really made with the rounds that asked for one, two for each
    // kind of document.
    EXPECT_EQ(commitFault.cuts(), cuts);
    // The workstation goes on, and the database agrees with itself.
    EXPECT_EQ(ws.scalar("SELECT 1").toInt(), 1);
    // Joined into one text, so that a failure prints every disagreement.
    EXPECT_EQ(disagreements(conn()).join("\n").toStdString(), "");
}

// A commit without a look-up of its document never says "not saved" when
// the answer was lost: it says the outcome is not known.
TEST_F(LostCommitTest, APlainCommitThatLostItsAnswerSaysTheOutcomeIsNotKnown)
{
    if (backend() != db::Backend::PostgreSQL)
        GTEST_SKIP() << "a server's connection";
    const ScopeExit noticeBack([] { db::Connection::setConnectionNotice({}); });
    db::Connection::setConnectionNotice([](const QString&) {});
    CommitFault commitFault(conn(), database().profile());
    db::Connection& ws = commitFault.workstation();
    try {
        db::Transaction tx(ws);
        ASSERT_EQ(requisitions::cancel(ws, "PRS-26-00001", QDate(2026, 12, 21), "E001"), "3");
        // This is the change looked for at the end. It marks the transaction as saved or lost
        // whatever the cancellation above did.
        ws.execute("UPDATE tbFARIVHeader SET Purpose = 'CUT' WHERE RIVNum = 'PRS-26-00001'");
        commitFault.arm(CommitFault::AnswerCut);
        // No look-up is passed, so there is nothing to ask once the connection is back, and commit
        // has to throw.
        tx.commit();
        ADD_FAILURE() << "the commit's answer was not cut";
    } catch (const db::OutcomeError& o) {
        EXPECT_EQ(o.outcome(), db::OutcomeError::Outcome::Unknown);
        EXPECT_TRUE(ui::failureText(o).contains("is not known")) << ui::failureText(o).toStdString();
    }
    // The work was saved in fact, as only the answer was lost. A user told "not saved" here might
    // enter it a second time.
    EXPECT_EQ(valueOf("SELECT Purpose FROM tbFARIVHeader WHERE RIVNum = 'PRS-26-00001'"), "CUT");
}

} // namespace
