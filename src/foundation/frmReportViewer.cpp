/*
 * Shows the report held in gReport in one viewer control, or prints it at once. The caption and
 * the two flags must be set before the window loads, because Form_Load reads them just once.
 * Form_Unload gives up gReport, so another showing needs a report loaded again.
 */
#include "foundation/frmReportViewer.h"

#include "foundation/globals.h"
#include "ui/failure.h"
#include "ui/msgbox.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

frmReportViewer::frmReportViewer(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmReportViewer"));
    setCaption(QStringLiteral("VIEW REPORT"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    CRViewer1 = new reporting::ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    // A work area of 1920 by 1040 gives a window of 1728 by 936; no side falls below 640 by 480.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        resize((s->availableSize() * 0.9).expandedTo(QSize(640, 480)));
    else
        resize(1000, 750);
}

void frmReportViewer::Form_Load()
{
    try {
        CRViewer1->setReportSource(gReport);
        CRViewer1->setZoom(1);
        CRViewer1->setDisplayGroupTree(ShowGroupTree);
        CRViewer1->setEnableGroupTree(ShowGroupTree);
        if (DirectPrint)
            CRViewer1->printReport();
        else
            CRViewer1->viewReport();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, caption());
    }
}

void frmReportViewer::Form_Unload()
{
    gReport.reset();
}

void frmReportViewer::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    CRViewer1->setGeometry(0, 0, width(), height());
}
