#pragma once
#include "ui/form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class ctlGrid;

// The accessories of an asset: a heading, a description, an entry grid, the
// record buttons and record navigation. The window is laid out but none of
// its controls acts yet.
class frmAssetAccessory : public ui::Form, public ui::DefaultInstance<frmAssetAccessory> {
    Q_OBJECT
public:
    frmAssetAccessory();

    QLabel* lblHeading;
    QLabel* lblDescription;
    QLineEdit* txtDescription;
    ctlGrid* ctlGrid1;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdSave;
    QPushButton* cmdCancel;
    QPushButton* cmdClose;
    QPushButton* cmdFirst;
    QPushButton* cmdPrevious;
    QPushButton* cmdNext;
    QPushButton* cmdLast;
};
