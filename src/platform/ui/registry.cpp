/*
 * Reads, writes and removes per-user text values through QSettings. Each call builds its own
 * settings object, addresses the value as section/key, and leaves the write-back to that object's
 * destructor, so nothing is held between calls.
 */
#include "ui/registry.h"

#include <QSettings>

namespace ui {


QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VB and VBA Program Settings"), appName);
    return s.value(section + "/" + key, defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VB and VBA Program Settings"), appName);
    s.setValue(section + "/" + key, value);
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("VB and VBA Program Settings"), appName);
    // Removing a bare section name drops all the values below it as well.
    s.remove(key.isEmpty() ? section : section + "/" + key);
}

} // namespace ui
