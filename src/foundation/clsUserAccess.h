#pragma once
#include <QString>
#include <QVector>

// The access list of one user: which access codes the user has. Each user of
// it creates its own instance and loads it.
class clsUserAccess {
public:
    // Loads the user's list; a database error reaches the caller.
    void LoadSettings(const QString& UserID);
    // The grant of the first entry whose code equals the argument exactly; False when none.
    bool CanAccess(const QString& AccessID) const;

    int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        QString AccessID;
        bool CanAccess = false;
    };
    QVector<Entry> m_entries;
};
