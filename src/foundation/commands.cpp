#include "foundation/commands.h"

#include <QHash>

namespace commands {

namespace {
QHash<QString, Command>& table()
{
    static QHash<QString, Command> t;
    return t;
}
} // namespace

void set(const QString& name, Command command) { table().insert(name.toLower(), std::move(command)); }

bool run(const QString& name)
{
    auto it = table().constFind(name.toLower());
    if (it == table().constEnd())
        return false;
    // A copy, so that a command may replace or remove itself while it runs.
    const Command command = it.value();
    command();
    return true;
}

bool has(const QString& name) { return table().contains(name.toLower()); }

Command find(const QString& name) { return table().value(name.toLower()); }

void remove(const QString& name) { table().remove(name.toLower()); }

} // namespace commands
