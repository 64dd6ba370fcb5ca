#include "foundation/openers.h"

#include <QHash>
#include <QPointer>
#include <QMdiArea>

namespace openers {

namespace {
QHash<QString, Opener>& table()
{
    static QHash<QString, Opener> t;
    return t;
}
QPointer<QMdiArea>& area()
{
    static QPointer<QMdiArea> a;
    return a;
}
} // namespace

void set(const QString& window, Opener opener) { table().insert(window.toLower(), std::move(opener)); }

bool open(const QString& window, const QVariantMap& args)
{
    auto it = table().constFind(window.toLower());
    if (it == table().constEnd())
        return false;
    it.value()(args);
    return true;
}

bool has(const QString& window) { return table().contains(window.toLower()); }

Opener find(const QString& window) { return table().value(window.toLower()); }

void remove(const QString& window) { table().remove(window.toLower()); }

QMdiArea* mdiArea() { return area(); }
void setMdiArea(QMdiArea* a) { area() = a; }

} // namespace openers
