#pragma once
// The report period dialog: a month (or a year, or a range of years) for the
// depreciation reports, handed back as year digits followed by month digits.
#include "ui/form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>

namespace controls { class DTPicker; }

class frmSelectPeriod : public ui::Form, public ui::DefaultInstance<frmSelectPeriod> {
    Q_OBJECT
public:
    explicit frmSelectPeriod(QWidget* parent = nullptr);

    QString StartDate;          // yyyyMM after OK (yyyy with "By Year")
    QString EndDate;            // likewise, from the end picker even when it is hidden
    QString StartDate1;         // today's date text at load
    bool EnableEndPeriod = false; // False hides the end label and picker
    bool EnableEndDate = false;   // enables the end label and picker
    bool Valid = false;

    QGroupBox* fraDateRange;
    QList<QLabel*> lblLabel2; // 0 the start label
    QLabel* lblEndDate;
    controls::DTPicker* dtpStartDate;
    controls::DTPicker* dtpEndDate;
    QCheckBox* chkByYear;
    QGroupBox* fraMessages;
    QPushButton* cmdOption0;
    QPushButton* cmdOption1;
    QCheckBox* chkExport;

protected:
    void Form_Load() override;

private:
    void ok();
};
