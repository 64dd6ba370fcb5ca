#pragma once
// What the posted-order picker hands a purchase-order line to: the line-entry
// boxes, line values and line grid of the receiving entry window. The
// receiving window provides them from its one shared instance; the picker
// writes into them directly.
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QRadioButton;
namespace controls {
class FlexGrid;
class RichTextBox;
} // namespace controls

namespace orders {

struct ReceivingLineHost {
    // Header boxes.
    QLineEdit* txtPONum = nullptr;
    QLineEdit* txtSupplierID = nullptr;
    QLineEdit* txtSupplier = nullptr;
    // Line-entry boxes.
    QLineEdit* txtItemCode = nullptr;
    QLineEdit* txtItem = nullptr;
    QLineEdit* txtLaborcost = nullptr;
    QLineEdit* txtquantity = nullptr;
    QLineEdit* txtUnitCost = nullptr;
    QLineEdit* txtReqID = nullptr;
    QLineEdit* txtReq = nullptr;
    QLineEdit* txtReqDeptID = nullptr;
    QLineEdit* txtReqDept = nullptr;
    QLineEdit* txtItemDiscount = nullptr;
    controls::RichTextBox* rtfItemDesc = nullptr;
    // optMode index 1 "Regular" and index 2 "Spareparts".
    QRadioButton* optModeRegular = nullptr;
    QRadioButton* optModeSpareparts = nullptr;
    // Line values of the window.
    QString* PODate = nullptr;
    QString* POSequence = nullptr;
    QString* RIVNum = nullptr;
    QString* RIVSequence = nullptr;
    // The line's unit of measure (ID and name); written when given.
    QString* UomID = nullptr;
    QString* Uom = nullptr;
    bool* isWithVat = nullptr;
    // The line grid; column 2 is "PO Sequence".
    controls::FlexGrid* gridCA = nullptr;
};

// The receiving window registers how its instance is reached; a test may put
// a host of its own in its place (and gets the previous provider back).
using ReceivingHostProvider = std::function<std::optional<ReceivingLineHost>()>;
ReceivingHostProvider setReceivingHost(ReceivingHostProvider provider);
// The host, or nothing when no receiving window is registered.
std::optional<ReceivingLineHost> receivingHost();

} // namespace orders
