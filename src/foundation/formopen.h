#pragma once
// How a window's opener shows its one shared window object: with "Caption"
// passed, under that caption; modal when the caller passes "Modal" true (or,
// without "Modal", when the window is modal by nature); otherwise modeless,
// inside the main window's child-window area while there is one. The object
// lives on: the window layer starts its next opening as laid out.
#include "foundation/openers.h"

#include <QVariantMap>
#include <functional>

namespace openers {

template <class T>
void showForm(const QVariantMap& args, bool modalByDefault, const std::function<void(T&)>& prepare = {})
{
    T& f = T::instance();
    if (prepare)
        prepare(f);
    if (args.contains(kCaption))
        f.setCaption(args.value(kCaption).toString());
    if (args.value(QStringLiteral("Modal"), modalByDefault).toBool()) {
        f.showModal();
    } else {
        f.showModeless(mdiArea());
    }
}

} // namespace openers
