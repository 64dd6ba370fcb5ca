#pragma once
#include "ui/form.h"

#include <QList>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QRadioButton;
namespace controls {
class DTPicker;
class FlexGrid;
} // namespace controls

// "Fixed Asset Maintenance Details": schedules maintenance for the assets
// picked in the register browser under a new maintenance number (action
// "ADD"), or re-schedules the open assets of a number (action "EDIT", from
// the maintenance list). One shared window, modeless.
class frmAMDetail : public ui::Form, public ui::DefaultInstance<frmAMDetail> {
    Q_OBJECT
public:
    frmAMDetail();

    // "ADD" or "EDIT", set by the opener before the window is laid out.
    QString action;

    controls::FlexGrid* gridDepartment;
    QLineEdit* txtPropNum;
    QLineEdit* txtCANum;
    QLineEdit* txtItemCode;
    QLineEdit* txtItemDesc;
    QLineEdit* txtDept;
    QLineEdit* txtAcqDate;
    QLineEdit* txtAMNum;
    QLineEdit* txtRemarks;
    // Monthly (0), Yearly (1), Others (2).
    QList<QRadioButton*> optSequence;
    QLineEdit* txtNumDays;
    controls::DTPicker* dtpMaintenanceDate;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;

    // Lays the window out for `mode`: on the first opening as its Load does,
    // and anew when it is open already (the entry then starts afresh).
    void prepare(const QString& mode);

    void initGrid(const QString& rows);
    // The asset of a hand-over into grid row `row` (moved down from there);
    // `cells` by grid column, column 0 unused.
    void insertAsset(int row, const QStringList& cells);
    void Clear_Field();
    void color_GotFocus(QLineEdit* box);
    void color_LostFocus(QLineEdit* box);

    void optSequence_Click(int index);
    void gridDepartment_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void layOut();
    QString sequenceCode() const;
    bool hasAssetToSave() const;
    void saveSchedule(bool edit);
    void backToList();
};
