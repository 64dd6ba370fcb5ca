#include "shell/mfrmMainProgSettings.h"

#include "foundation/openers.h"

namespace {
openers::Registrar opener(QStringLiteral("mfrmMainProgSettings"), [](const QVariantMap& args) {
    mfrmMainProgSettings& f = mfrmMainProgSettings::instance();
    if (args.contains(QStringLiteral("FirstRun")))
        f.FirstRun = args.value(QStringLiteral("FirstRun")).toString();
    f.showModeless(openers::mdiArea());
});
} // namespace

mfrmMainProgSettings::mfrmMainProgSettings()
{
    setObjectName(QStringLiteral("mfrmMainProgSettings"));
    setCaption(QStringLiteral("General Settings"));
    resize(560, 420);
}
