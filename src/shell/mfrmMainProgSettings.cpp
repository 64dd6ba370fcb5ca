#include "shell/mfrmMainProgSettings.h"

#include "foundation/openers.h"

namespace {
// Modal from "General Setting"; modeless when the first run opens it.
openers::Registrar opener(QStringLiteral("mfrmMainProgSettings"), [](const QVariantMap& args) {
    mfrmMainProgSettings& f = mfrmMainProgSettings::instance();
    if (args.contains(QStringLiteral("FirstRun")))
        f.FirstRun = args.value(QStringLiteral("FirstRun")).toString();
    openers::show<mfrmMainProgSettings>(args, false);
});
} // namespace

mfrmMainProgSettings::mfrmMainProgSettings()
{
    setObjectName(QStringLiteral("mfrmMainProgSettings"));
    setCaption(QStringLiteral("General Settings"));
    resize(560, 420);
}
