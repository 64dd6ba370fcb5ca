#pragma once
#include "stock/materials_window.h"
#include "ui/form.h"

#include <QSet>
#include <QVector>

class QRadioButton;
class ctlGrid;

// "Materials/Spare Parts Countsheet": the materials items with their on-hand
// and unit cost, coloured by stock level, in a read-only list ("Single Item")
// or a count grid ("Multi Item"). Saving records a count of every listed item
// on its stock card and sets its on-hand to the count.
class frmAssetMatrialsCountsheet : public ui::Form, public ui::DefaultInstance<frmAssetMatrialsCountsheet>, public stock::MaterialsList {
    Q_OBJECT
public:
    frmAssetMatrialsCountsheet();

    // The list in view: its data rows, a row's item code, and a row's count
    // as a whole number (halves to the even one; 0 without item code).
    int GridRows() const;
    QString gridItemID(int row) const;
    int gridOnHand(int row) const;

    QVector<QRadioButton*> optEditType;
    ctlGrid* ctlGrid1;

    void Toolbar1_ButtonClick(const QString& key);
    void optEditType_Click(int index);

protected:
    void Form_Load() override;

private:
    // Rows of the count grid whose count the user committed.
    QSet<int> m_counted;

    void InitializeGrids();
    void LoadItemList();
    void LoadCountGrid();
    void RefreshList();
    void SaveCount();
    QString cellText(int row, int col) const;
};
