#pragma once
#include "ui/form.h"

class QPushButton;
namespace controls {
class FlexGrid;
}

// The maintenance asset look-up: the received master items; a double click
// fills the maintenance entry's asset boxes with the item and closes.
class frmAssetM : public ui::Form, public ui::DefaultInstance<frmAssetM> {
    Q_OBJECT
public:
    frmAssetM();

    controls::FlexGrid* gridAsset;
    QPushButton* cmdClose;

    void gridAsset_DblClick();

protected:
    void Form_Load() override;

private:
    void prepareGrid();
    void loadList();
};
