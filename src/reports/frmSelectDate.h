#pragma once
// The report date-range dialog: the opener presets the range, shows it
// modally and reads back whether the user confirmed, the two dates and, for
// the order report, the department and item picked.
#include "ui/form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>

namespace controls { class DTPicker; }

class frmSelectDate : public ui::Form, public ui::DefaultInstance<frmSelectDate> {
    Q_OBJECT
public:
    explicit frmSelectDate(QWidget* parent = nullptr);

    QString StartDate;      // "MM/dd/yyyy" after OK
    QString EndDate;        // "MM/dd/yyyy" after OK
    QString StartDate1;     // the year picker's year after OK
    bool EnableEndDate = false;
    bool Valid = false;
    QString DeptId;         // picked with cmdDept; "" when none
    QString ItemID;         // picked with cmdItem; "" when none

    QGroupBox* fraDateRange;
    QList<QLabel*> lblLabel2; // 0 "Starting Date", 1 "Department :", 2 "Item :"
    QLabel* lblEndDate;
    controls::DTPicker* dtpStartDate;
    controls::DTPicker* dtpAnnual;
    controls::DTPicker* dtpEndDate;
    QLabel* lblDept;
    QLabel* lblItem;
    QPushButton* cmdDept;
    QPushButton* cmdItem;
    QLabel* lblPopUp;
    QGroupBox* fraMessages;
    QPushButton* cmdOption0;
    QPushButton* cmdOption1;
    QPushButton* cmdOption3;
    QCheckBox* chkExport;

    // Shows the department and item rows, as the order report lays the dialog out.
    void showDepartmentAndItem();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ok();
    void pickDepartment();
    void pickItem();
};
