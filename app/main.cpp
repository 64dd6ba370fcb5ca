#include "render_report.h"

#include <QApplication>

int main(int argc, char** argv)
{
    if (const int rc = renderReportCommand(argc, argv); rc >= 0) return rc;
    QApplication app(argc, argv);
    return 0;
}
