#pragma once
// "View Fixed Asset Details": the main facts of one register asset, looked
// up by its property number or its tag's barcode text as the entry box
// changes. The register browser writes a scanned text into the entry box and
// shows the window modeless; a further scan replaces the asset shown. One
// window for the run; it reads only.
//
// frmAssetDetailViewer is the stored layout of a full details window that
// nothing opens; it has no behaviour.
#include "ui/form.h"

#include <QString>

class QLineEdit;
class QPushButton;
class QToolBar;
class QAction;

namespace controls {
class MaskEdBox;
}

class frmBarcodeAssetView : public ui::Form, public ui::DefaultInstance<frmBarcodeAssetView> {
    Q_OBJECT
public:
    explicit frmBarcodeAssetView(QWidget* parent = nullptr);

    QLineEdit* txtViewAssetNum = nullptr;
    QLineEdit* txtEditItemName = nullptr;
    QLineEdit* txtEditAssetType = nullptr;
    QLineEdit* txtDesc = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* txtAssLife = nullptr;
    controls::MaskEdBox* PurchaseDate = nullptr;
    QLineEdit* txtPPrice = nullptr;
    QLineEdit* txtDeptName = nullptr;
    QLineEdit* txtSectName = nullptr;
    QLineEdit* txtNameEmp = nullptr;
    QLineEdit* txtInvDate = nullptr;
    QLineEdit* txtInvNum = nullptr;
    QLineEdit* txtVendor = nullptr;
    QLineEdit* txtVendAdd = nullptr;
    QToolBar* mnuViewAsset = nullptr;
    QAction* PRINT = nullptr; // button 1
    QPushButton* Command4 = nullptr; // "EXIT"

    // The entry text of the last look-up.
    QString lastText() const { return m_last; }

    void LoadAssetDetails();
    void ClearDetails();

protected:
    void Form_Load() override;

private:
    void txtViewAssetNum_Change();
    QString m_last;
};

class frmAssetDetailViewer : public ui::Form {
    Q_OBJECT
public:
    explicit frmAssetDetailViewer(QWidget* parent = nullptr);
};
