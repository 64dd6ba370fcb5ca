#pragma once
#include <QString>
#include <QVector>

// The program settings of the installation: feature switches, each with a
// status and a value. Each user of it creates its own instance and loads it.
// Its members report their own errors ("Error Loading Program Setting").
class clsProgramSetting {
public:
    void setFound(bool v) { m_found = v; }
    bool Found() const { return m_found; }
    void setDescription(const QString& v) { m_description = v; }

    void LoadProgamSetting();
    // The status of the first entry whose ID equals the argument exactly; False when none.
    bool CanAccess(const QString& SettingID);
    // The value of that entry; an empty text when none.
    QString programSettingvalue(const QString& SettingID);

    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString id;
        bool status = false;
        QString value;
    };
    QVector<Entry> m_entries;
    bool m_found = false;
    QString m_description;

    const Entry* find(const QString& id) const;
};
