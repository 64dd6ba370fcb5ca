#pragma once
// The report viewer window: one viewer control that fills the window.
#include "reporting/viewer.h"
#include "ui/form.h"

class frmReportViewer : public ui::Form {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);

    reporting::ReportViewer* CRViewer1 = nullptr;

    // Read by Load: show and enable the group tree; print instead of viewing.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* e) override;
};
