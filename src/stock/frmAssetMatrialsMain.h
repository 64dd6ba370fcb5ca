#pragma once
#include "stock/materials_window.h"
#include "ui/form.h"

// "Maintenance Materials Manager": the materials items with on-hand and unit
// cost, coloured by stock level, leading to the purchase requisition entry
// and to the materials count sheet.
class frmAssetMatrialsMain : public ui::Form, public ui::DefaultInstance<frmAssetMatrialsMain>, public stock::MaterialsList {
    Q_OBJECT
public:
    frmAssetMatrialsMain();

    int GridRows() const;
    QString gridItemID(int row) const;
    int gridOnHand(int row) const;
    // Records the list's On Hand of every listed item as its count (no
    // control of the window calls it).
    void SaveCount();

    void Toolbar1_ButtonClick(const QString& key);

protected:
    void Form_Load() override;

private:
    void InitializeGrid();
    void LoadItemList();
    void RefreshList();
};
