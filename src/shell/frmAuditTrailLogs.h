#pragma once
#include "ui/form.h"

#include <array>

class QLineEdit;
class QPushButton;
namespace controls { class FlexGrid; }

// Audit Trail Logs: every user-log line of one user, newest first, and its print.
class frmAuditTrailLogs : public ui::Form, public ui::DefaultInstance<frmAuditTrailLogs> {
    Q_OBJECT
public:
    frmAuditTrailLogs();

    controls::FlexGrid* gridLogs;
    QLineEdit* txtUserID;
    QPushButton* cmdEmp;
    QLineEdit* txtUser;
    std::array<QPushButton*, 2> cmdAction; // "&Close", "&Print"

    // An empty list: the headings and no lines.
    void Initialize_Grid();

protected:
    void Form_Load() override;

private:
    void LoadAuditTrail();
    void cmdEmp_Click();
    void Print();
};
