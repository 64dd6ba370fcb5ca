#include "assets/movements/frmAssetTransferRequest.h"

namespace {

movements::RequestKind transferKind()
{
    movements::RequestKind k;
    k.repair = false;
    k.objectName = QStringLiteral("frmAssetTransferRequest");
    k.table = movements::kTransfers;
    k.caption = QStringLiteral("Asset Transfer Request Entry");
    k.title = QStringLiteral("Asset Transfer Request");
    k.listFrame = QStringLiteral("Active Transfer Request");
    k.saveButton = QStringLiteral("Add Request");
    k.perUser = QStringLiteral("RidovAdedu..spFA_LoadTransferRequest_perUser");
    k.perDept = QStringLiteral("RidovAdedu..spFA_LoadTransferRequest_perDept");
    k.loadOne = QStringLiteral("RidovAdedu..spFA_Load_AssetTransfer");
    k.added = QStringLiteral("Transfer Request added.");
    k.cancelQuestion = QStringLiteral("Are you sure you want to Cancel Transfer Request of Property #: ");
    return k;
}

const openers::Registrar opener(QStringLiteral("frmAssetTransferRequest"), [](const QVariantMap& args) {
    movements::openRequest<frmAssetTransferRequest>(args);
});

} // namespace

frmAssetTransferRequest::frmAssetTransferRequest(QWidget* parent)
    : movements::RequestWindow(transferKind(), parent)
{
    Command1 = cmdItemButton;
}
