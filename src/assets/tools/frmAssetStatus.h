#pragma once
// "Asset Status for Inventory Count": the assets of the register browser's
// search with their present status; a status chosen per row from the status
// list and saved for all rows in one transaction; the count sheet of the same
// search. Opened modally by the browser, a new window each time.
#include "ui/form.h"

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class ctlGrid;

namespace controls {
class cpvButton;
}

class frmAssetStatus : public ui::Form {
    Q_OBJECT
public:
    explicit frmAssetStatus(QWidget* parent = nullptr);

    // The browser's search, set by the opener before the window is shown.
    QString itemCode, AccountCode, MajorCode, DeptId, EmpID, SearchLimit, SortField, SortMode, condition;

    QFrame* Frame2 = nullptr;
    QLabel* Label4 = nullptr;
    ctlGrid* gridAsset = nullptr;
    controls::cpvButton* cpvButton1 = nullptr; // "Print Report"
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    void cmdSave_Click();
    void cpvButton1_Click();
    void gridAsset_Browse();

protected:
    void Form_Load() override;

private:
    void SetupStatusGrid();
    void LoadStatusList();
};
