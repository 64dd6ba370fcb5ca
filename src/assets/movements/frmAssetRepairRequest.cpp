/*
 * Registers an opener for the repair request window, built on RequestWindow with true where the
 * transfer request passes false.
 */
#include "assets/movements/frmAssetRepairRequest.h"

namespace {
const openers::Registrar opener(QStringLiteral("frmAssetRepairRequest"), [](const QVariantMap& args) {
    movements::openRequest<frmAssetRepairRequest>(args);
});

} // namespace

frmAssetRepairRequest::frmAssetRepairRequest(QWidget* parent)
    : movements::RequestWindow(true, parent)
{
    cmdItemID = cmdItemButton;
}
