#pragma once
// The report entry dialog: one department (the property acknowledgement
// receipt, which the dialog prints itself, once per department) or one
// account and a date (the inventory count sheet).
#include "ui/form.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QString>

namespace controls { class DTPicker; }

class frmReportEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmReportEntry(QWidget* parent = nullptr);

    int SearchBy = 0;        // 0 department, 1 account code
    QString SelectedId;      // the picked code
    QString Description;     // the picked name
    QDate SelectedDate;      // stored by OK in account mode
    bool IsCancelled = false; // True once OK was pressed, False after Close

    QList<QLabel*> lblInfo;  // 0 the kind, 1 "Receipt Date : "
    QLineEdit* txtDescription;
    QPushButton* cmdSearch;
    controls::DTPicker* dtpDate;
    QList<QPushButton*> cmdAction; // 0 "&OK", 1 "&Close"

protected:
    void Form_Load() override;

private:
    void search();
    void ok();
};
