#pragma once
// Every report file of the program, opened and rendered as its callers do:
// for the tests that go through all of them (the fit and read-back tests).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {
class Connection;
}
namespace reporting {
class Report;
}

namespace testsupport {

class ReportFiles {
public:
    explicit ReportFiles(db::Connection& conn) : m_conn(conn) {}

    // The value a parameter of a file takes; an invalid QVariant leaves it
    // without one (its default, or none).
    std::function<QVariant(const QString& file, const QString& parameter)> valueOf;
    // Whatever else a file needs once its parameters have their values.
    std::function<void(const QString& file, reporting::Report&)> prepare;

    // The report files the build copies beside the program, by name.
    static QStringList all();
    // The file loaded as the program loads it: its tables on the program's
    // database, its parameters given their values, the rows the gate pass
    // window hands over, the connection set.
    std::shared_ptr<reporting::Report> open(const QString& file) const;
    // The file rendered at a fixed print time and written as the PDF file
    // `folder`/`prefix`<its name>.pdf; returns the PDF's path.
    QString writePdf(const QString& file, const QString& folder, const QString& prefix = {}) const;

private:
    db::Connection& m_conn;
};

} // namespace testsupport
