#include "assets/movements/frmAssetRepairRequest.h"

namespace {

movements::RequestKind repairKind()
{
    movements::RequestKind k;
    k.repair = true;
    k.objectName = QStringLiteral("frmAssetRepairRequest");
    k.table = movements::kRepairs;
    k.caption = QStringLiteral("Asset Repair Request Entry");
    k.title = QStringLiteral("Asset Repair Request");
    k.listFrame = QStringLiteral("Active Repair Request");
    k.saveButton = QStringLiteral("Post");
    k.perUser = QStringLiteral("RidovAdedu..spFA_LoadRepairRequest_perUser");
    k.perDept = QStringLiteral("RidovAdedu..spFA_LoadRepairRequest_perDept");
    k.loadOne = QStringLiteral("RidovAdedu..spFA_Load_AssetRepair");
    k.added = QStringLiteral("Asset Repair Request Posted!");
    k.cancelQuestion = QStringLiteral("Are you sure you want to Cancel Repair Request of Property #: ");
    return k;
}

const openers::Registrar opener(QStringLiteral("frmAssetRepairRequest"), [](const QVariantMap& args) {
    movements::openRequest<frmAssetRepairRequest>(args);
});

} // namespace

frmAssetRepairRequest::frmAssetRepairRequest(QWidget* parent)
    : movements::RequestWindow(repairKind(), parent)
{
    cmdItemID = cmdItemButton;
}
