#include "shell/mfrmRequestsForm.h"

#include "foundation/openers.h"

namespace {
openers::Registrar opener(QStringLiteral("mfrmRequestsForm"), [](const QVariantMap& args) {
    mfrmRequestsForm& f = mfrmRequestsForm::instance();
    f.showModeless();
    if (args.contains(QStringLiteral("Caption")))
        f.setCaption(args.value(QStringLiteral("Caption")).toString());
});
} // namespace

mfrmRequestsForm::mfrmRequestsForm()
{
    setObjectName(QStringLiteral("mfrmRequestsForm"));
    setCaption(QStringLiteral("Requests Form"));
    resize(640, 420);
}
