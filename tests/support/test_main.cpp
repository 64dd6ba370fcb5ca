/*
 * Sets up the process for the tests, runs them and returns their result as the exit code.
 */
#include "db/dates.h"
#include "db/lockplan.h"
#include "ui/seam.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    db::readTimeZoneOnce();
    // Qt reads the platform name when the application object is built, so it is set before that;
    // one already set in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("RidovAdeduTests"));
    QApplication::setApplicationName(QStringLiteral("RidovAdedu"));
    ui::seam::enable(true);
    // Every transaction of the suite proves the global lock order.
    db::LockOrderCheck::setEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
