#pragma once
// The main window's pending-requisition check, as the requisition windows
// run it after a save and when the pending-lines window opens or closes: it
// does anything only while the main window is open, and a check that fails
// is shown to the user, never thrown on into the window's handler.
#include "foundation/commands.h"
#include "ui/failure.h"
#include "ui/msgbox.h"

#include <exception>

namespace requisitions {

inline void runRequisitionCheck()
{
    try {
        commands::run(QStringLiteral("mdiRidovAdedu.tmrCheckRIV_Timer"));
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, QStringLiteral("Message"));
    }
}

} // namespace requisitions
