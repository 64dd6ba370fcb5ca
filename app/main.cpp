/*
 * Chooses between a command and the windowed program from the raw arguments. Help is tried first,
 * then rendering a report, then the administrator's commands; without any of these the windows
 * start. Each route that needs an application object creates its own kind.
 */
#include "add_user.h"
#include "db/dates.h"
#include "foundation/mod_Main.h"
#include "import_command.h"
#include "openers.h"
#include "render_report.h"
#include "ui/app.h"
#include "system_access.h"

#include <QApplication>
#include <QWidget>

namespace {
void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("RidovAdedu"));
    QCoreApplication::setApplicationName(QStringLiteral("RidovAdedu"));
}

// Hidden top-level widgets do not count: with only those, the event loop would wait for a window
// nobody can close.
bool anyWindowOpen()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (const QByteArray arg(argv[i]); arg == "--help" || arg == "-h")
            return runHelp(); // no window, no data folder
    db::readTimeZoneOnce();
    // A negative result means that no report was asked for.
    if (const int rc = renderReportCommand(argc, argv); rc >= 0) return rc;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--add-user" || arg == "--unlock-user" || arg == "--install-schema" || arg == "--set-system-access" ||
            arg == "--import") {
            QCoreApplication app(argc, argv);
            nameApplication();
            // Must precede the command, whose log-on may call these hooks.
            installOpeners();
            const QStringList args = QCoreApplication::arguments();
            if (arg == "--add-user")
                return runAddUser(args);
            if (arg == "--unlock-user")
                return runUnlockUser(args);
            if (arg == "--set-system-access")
                return runSetSystemAccess(args);
            if (arg == "--import")
                return runImport(args);
            // Only --install-schema is left of the five names tested above.
            return runInstallSchema(args);
        }
    }

    QApplication app(argc, argv);
    nameApplication();
    installOpeners();
    Main();
    // The run ends when its last window closes, or at once when start-up
    // opened none or ended the program.
    if (ui::programEnded() || !anyWindowOpen())
        return 0;
    return app.exec();
}
