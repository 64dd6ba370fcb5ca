/*
 * Registers an opener for the transfer request window, which is RequestWindow built with false and
 * its item button aliased.
 */
#include "assets/movements/frmAssetTransferRequest.h"

namespace {
const openers::Registrar opener(QStringLiteral("frmAssetTransferRequest"), [](const QVariantMap& args) {
    movements::openRequest<frmAssetTransferRequest>(args);
});

} // namespace

frmAssetTransferRequest::frmAssetTransferRequest(QWidget* parent)
    : movements::RequestWindow(false, parent)
{
    Command1 = cmdItemButton;
}
