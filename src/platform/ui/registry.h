#pragma once
#include <QString>

// Per-user settings of the program, kept where the desktop keeps them:
// application key, section, value name.
namespace ui {

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue = {});
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key = {});

} // namespace ui
