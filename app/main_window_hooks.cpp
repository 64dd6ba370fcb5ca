// What the work windows ask of the main window, which they cannot reach
// themselves: they run these commands by name, and nothing happens while
// the main window is not open.
#include "foundation/commands.h"
#include "shell/mdiRidovAdedu.h"

namespace {

// The pending-requisition check, after a requisition or order save.
commands::Registrar checkRIV(QStringLiteral("mdiRidovAdedu.tmrCheckRIV_Timer"), [] {
    if (mdiRidovAdedu::isOpen())
        mdiRidovAdedu::instance().tmrCheckRIV_Timer();
});

} // namespace
