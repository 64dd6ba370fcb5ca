#pragma once
// The asset report options dialog: date range, statuses, department (or
// major category) and section, sort, grouping by category and export. Its
// choices go to the program-wide report values; the picked codes stay in its
// public members. One object serves every asset report of the run.
#include "ui/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

namespace controls { class DTPicker; }

class frmDateEntry : public ui::Form, public ui::DefaultInstance<frmDateEntry> {
    Q_OBJECT
public:
    explicit frmDateEntry(QWidget* parent = nullptr);

    QString DeptId;        // department or major category code; "" when none
    QString SectionId;     // section code; "" when none
    bool ShowSort = false;
    bool ByCategory = false;
    bool EnableDate = false;
    bool ShowDepartment = false;
    bool ShowExport = false;
    QString SearchBy;      // "Department" or "Category"

    // The status boxes' codes, in element order.
    static const QStringList kStatusCodes;

    QList<QLabel*> lblRep; // 0 "Sort by", 1 "TO", 2 "by Status", 3 "Section", 4 "Date Range", 5 "Department"
    QGroupBox* fraDate;
    QCheckBox* chkDate;
    controls::DTPicker* DTPicker1;
    controls::DTPicker* DTPicker2;
    QGroupBox* fraStatus;
    QList<QCheckBox*> chkStatus;
    QGroupBox* fraDep;
    QLineEdit* txtDeptName;
    QPushButton* cmdSearch;
    QLineEdit* txtSectName;
    QPushButton* cmdSearchSect;
    QGroupBox* fraSort;
    QComboBox* cmbSortBy;
    QRadioButton* optAsc;
    QRadioButton* optDesc;
    QCheckBox* chkByCategory;
    QCheckBox* chkExport;
    QGroupBox* fraMessage;
    QList<QPushButton*> cmdDateEntry; // 0 "&OK", 1 "&Cancel"

protected:
    void Form_Load() override;
    bool Form_QueryUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    bool m_confirmed = false;
    void ok();
    void cancel();
    void searchDepartment();
    void searchSection();
    QString statusList(bool departmentVariant) const;
};
