#pragma once
// Posting, unposting and cancelling a receiving report. Every function runs
// in the caller's transaction: the list window begins it, shows the messages
// after it, and rolls everything back on a failure.
#include <QString>
#include <stdexcept>

namespace db {
class Connection;
}

namespace receiving {

// A post refused for a reason the user is told (an item without account
// code, an unknown RR type, a job order without number); the caller rolls
// back and shows it with "Please contact EDP for assistance.".
struct PostRefused : std::runtime_error {
    explicit PostRefused(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Takes the report from open ('1') to posted ('3'). Empty when it was open
// and is now claimed; otherwise the status it has ("2", "3", or "" when the
// report is missing), and nothing changed.
QString claimForPost(db::Connection& c, const QString& caNum, bool* missing = nullptr);

// Whether the report has the status ('3' posted, '2' cancelled): the look-up
// of a post or cancel whose COMMIT lost its answer.
bool reportInStatus(db::Connection& c, const QString& caNum, const QString& status);

struct PostSettings {
    QString userId;            // the logged-on user
    bool yearlyPropertySeries; // setting "39"
};
struct PostResult {
    int registerRows = 0;
    int stockRows = 0;
    int repairRows = 0;
};
// Posts the claimed report line by line, each by its own RR type: a register
// row per fixed-asset unit (record number, property number, property
// series, the account's property count), a stock-card receipt per materials
// line (on-hand and unit cost), the repair marks of a job-order line. Every
// change is written to the report's posting record.
PostResult postReport(db::Connection& c, const QString& caNum, const PostSettings& s);

enum class UnpostState {
    NotPosted,   // the report is not posted
    NothingLeft, // posted, but nothing of a post remains
    Unpostable,  // posted, and no register row of it is posted yet
    Held,        // posted, and a register row of it is posted
};
UnpostState unpostState(db::Connection& c, const QString& caNum);
// Unposts the report: re-reads its status and its register rows under their
// locks, then gives back exactly what its posting record holds and opens the
// report again ('1'). The state found when that was not possible.
UnpostState unpostReport(db::Connection& c, const QString& caNum, const QString& userId);
// A posted report of which nothing remains is open again.
void reopenReport(db::Connection& c, const QString& caNum);

// Cancels an open report: status '2', the order lines and back orders it
// took freed, its repair links cleared. Empty when done; otherwise the status
// it has, and nothing changed.
QString cancelReport(db::Connection& c, const QString& caNum);

} // namespace receiving
