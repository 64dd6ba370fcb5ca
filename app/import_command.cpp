/*
 * Loads one CSV file into one of a fixed set of tables on behalf of an administrator. The
 * arguments and the file are checked first, then the connection is opened and the administrator
 * logs on, and only then does importCsv run inside a transaction. The commit follows its return,
 * so a fault in the file skips it.
 */
#include "import_command.h"

#include "add_user.h"
#include "db/connection.h"
#include "logon/clsCurrentUser.h"
#include "logon/connectionprofile.h"
#include "logon/console.h"
#include "server/standin_import.h"

#include <QFile>

namespace console = logon::console;

namespace {
// Names are padded to 15 characters to line up the descriptions; a longer name is kept whole.
QString tableList()
{
    QStringList lines;
    for (const standin::StandInTable& t : standin::standInTables())
        lines << QStringLiteral("    %1  %2 (%3)").arg(t.name.leftJustified(15), t.what, t.table);
    return lines.join(QLatin1Char('\n'));
}
} // namespace

int runImport(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--import"));
    // Both values go by position after --import: the table, then the file.
    const QString name = at >= 0 && at + 1 < arguments.size() ? arguments[at + 1] : QString();
    const QString path = at >= 0 && at + 2 < arguments.size() ? arguments[at + 2] : QString();
    const standin::StandInTable* table = standin::findStandIn(name);
    // An unknown table is quoted back, while a missing name or file gets the usage line. The list
    // of tables follows in both cases.
    if (!table || path.isEmpty()) {
        console::error((table || name.isEmpty() ? QStringLiteral("Usage: RidovAdedu --import TABLE FILE.csv\n")
                                                : QStringLiteral("%1 is not a table the import loads.\n").arg(name)) +
                       QStringLiteral("The tables:\n") + tableList());
        return 1;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        console::error(QStringLiteral("%1 cannot be read: %2. Nothing was imported.").arg(path, file.errorString()));
        return 1;
    }
    const QByteArray content = file.readAll();
    try {
        logon::clsCurrentUser user;
        admincli::openConnection(user, arguments);
        console::print(QStringLiteral("Importing %1 into %2 of %3.")
                           .arg(path, table->what, logon::describeProfile(user.profile())));
        if (!admincli::administratorLogsOn(user, QStringLiteral("import data")))
            return 1;
        db::Connection& conn = user.SQLConnection();
        db::Transaction t(conn);
        const standin::ImportResult r = standin::importCsv(conn, *table, content);
        // Comes before the counts are printed, so they describe rows that were kept.
        t.commit();
        console::print(QStringLiteral("%1: %2 rows added, %3 rows replaced.").arg(path).arg(r.added).arg(r.replaced));
        return 0;
    } catch (const standin::ImportFault& f) {
        // The fault's text continues a sentence begun with the path. A full stop is added only
        // where it lacks one.
        console::error(QStringLiteral("%1, %2 Nothing was imported.").arg(path, f.message().endsWith(QLatin1Char('.'))
                                                                                 ? f.message()
                                                                                 : f.message() + QLatin1Char('.')));
    } catch (const admincli::Cancelled&) {
        console::error(QStringLiteral("Input ended. Nothing was imported."));
    } catch (const std::exception& e) {
        console::error(QStringLiteral("Nothing was imported: %1").arg(QString::fromUtf8(e.what())));
    }
    return 1;
}
