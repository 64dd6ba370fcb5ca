#pragma once
// "Asset Depreciation Details": the assets of the register browser's filters
// with their depreciation on the server date; a double-click prints an
// asset's depreciation ledger. Opened modally by the browser, a new window
// each time; it reads only.
#include "ui/form.h"

#include <QString>

class QLabel;
class QPushButton;

namespace controls {
class FlexGrid;
}

class frmAssetDepRecompute : public ui::Form {
    Q_OBJECT
public:
    explicit frmAssetDepRecompute(QWidget* parent = nullptr);

    QString itemCode, AccountCode, MajorCode, DeptId;
    QString EmpID; // kept; the list does not filter by employee

    QLabel* lblHeading = nullptr;
    controls::FlexGrid* gridAsset = nullptr;
    QLabel* lblInstruction = nullptr;
    QPushButton* cmdRecompute = nullptr;
    QPushButton* cmdPrintAll = nullptr;
    QPushButton* cmdClose = nullptr;

    void gridAsset_DblClick();

protected:
    void Form_Load() override;

private:
    void SetupGrid();
    void LoadDepreciationList();
};
