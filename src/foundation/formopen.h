#pragma once
// How a window's opener shows its one shared window object: with "Caption"
// passed, under that caption; modal when the caller passes "Modal" true (or,
// without "Modal", when the window is modal by nature), then, with "Release"
// true, the object is discarded once the window closes; otherwise modeless,
// inside the main window's child-window area while there is one.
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
        if (args.value(QStringLiteral("Release")).toBool() && T::exists())
            T::release();
    } else {
        f.showModeless(mdiArea());
    }
}

} // namespace openers
