#pragma once
// What the transfer and repair request windows share: a requester picks one
// of the assets offered, writes the reason and adds the request, a row of the
// movement table that is not posted; the list beneath shows the open
// requests of the user or of a department, one of which can be cancelled.
#include "assets/movements/movements_data.h"
#include "foundation/formopen.h"
#include "ui/form.h"

#include <QString>

namespace controls { class DTPicker; class FlexGrid; }
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace movements {

// How one of the two request windows differs from the other.
struct RequestKind {
    bool repair = false;
    QString objectName, table, caption, title, listFrame, saveButton;
    QString added;                      // the message after a save
    QString cancelQuestion;             // "Are you sure you want to Cancel ... of Property #: "
};

class RequestWindow : public ui::Form {
    Q_OBJECT
public:
    QString Trans, Serial;

    QLabel* Label4 = nullptr;
    QLabel* lblPropNum = nullptr;
    QLineEdit* txtSerial = nullptr;
    controls::DTPicker* dtRequestDate = nullptr;  // transfers only
    controls::DTPicker* dtTransferDate = nullptr;
    QLineEdit* txtPropNum = nullptr;
    QPushButton* cmdBrowsePropNum = nullptr;
    QLineEdit* txtItemID = nullptr;
    QLineEdit* txtItemIDDesc = nullptr;
    QPushButton* cmdItemButton = nullptr;  // Command1 (transfers) or cmdItemID (repairs): no action
    QLineEdit* txtDeptID = nullptr;
    QLineEdit* txtDeptIDDesc = nullptr;
    QPushButton* cmdSourceDepartment = nullptr;
    QLineEdit* txtEmpID = nullptr;
    QLineEdit* txtEmpIDDesc = nullptr;
    QPushButton* cmdSourceEmp = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* frmAssetHistory = nullptr;
    controls::FlexGrid* gridHist = nullptr;

    QString GetNextSerial();
    QString GetFirstTrans(const QString& propertyNumber);

protected:
    // The repair request window, or the transfer request window.
    RequestWindow(bool repair, QWidget* parent);
    void Form_Load() override;

private:
    bool loadMode() const;
    bool userVariant() const;
    void Clear_Field();
    void Initialize_Grid();
    void LoadGrid();
    bool Load_Request(const QString& serial);
    void cmdNew_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void failed(const std::exception& e, const QString& repairMessage, const QString& repairTitle, int icon);

    RequestKind m_kind;
};

// Shows a request window modally.
template <class T>
void openRequest(const QVariantMap& args)
{
    QVariantMap modal = args;
    modal.insert(openers::kModal, true);
    openers::showForm<T>(modal, true, [&](T& f) {
        if (args.contains(QStringLiteral("Trans")))
            f.Trans = args.value(QStringLiteral("Trans")).toString();
        if (args.contains(QStringLiteral("Serial")))
            f.Serial = args.value(QStringLiteral("Serial")).toString();
    });
}

} // namespace movements
