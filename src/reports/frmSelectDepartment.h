#pragma once
// The equipment schedule dialog: all departments or one, and the date the
// schedule is taken at. Closing the window is the cancel.
#include "ui/form.h"

#include <QDate>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace controls { class DTPicker; }

class frmSelectDepartment : public ui::Form, public ui::DefaultInstance<frmSelectDepartment> {
    Q_OBJECT
public:
    explicit frmSelectDepartment(QWidget* parent = nullptr);

    QString DeptId;      // "" for all departments
    bool Valid = false;  // True after OK
    QDate SelectedDate;  // stored by OK

    controls::DTPicker* dtpSelectedDate;
    QList<QRadioButton*> optFilterBy; // 0 "All Department", 1 "Per Deparment"
    QLabel* lblDept;
    QPushButton* cmdSearch;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
};
