/*
 * Loads tbProgramSetting into m_entries and answers lookups by setting ID from that list. Lookups
 * never query the database, so a changed row shows only after the next load. A std::exception ends
 * in a message box.
 */
#include "foundation/clsProgramSetting.h"

#include "db/dberror.h"
#include "foundation/globals.h"
#include "ui/msgbox.h"
#include "ui/vb.h"

namespace {
void reportError() { ui::MsgBox(QStringLiteral("Error Loading Program Setting"), ui::vbOKOnly); }
} // namespace

void clsProgramSetting::LoadProgamSetting()
{
    try {
        if (!gConn)
            throw db::DbError(QStringLiteral("Operation is not allowed when the object is closed."));
        // A null status reads as '1', a null code as the text NULL.
        db::Recordset rs = gConn->query(QStringLiteral(
            "SELECT settingID, COALESCE(settingName, '') AS settingName, COALESCE(settingStatus, '1') AS settingStatus, "
            "COALESCE(settingCode, 'NULL') AS settingCode FROM tbProgramSetting"));
        // Cleared only once the query has succeeded, so a failed query keeps the earlier entries.
        m_entries.clear();
        m_entries.reserve(qMax(0, rs.recordCount()));
        while (!rs.eof()) {
            Entry e;
            e.id = rs.field(QStringLiteral("settingID")).text();
            e.status = vb::CBool(rs.field(QStringLiteral("settingStatus")).value());
            e.value = rs.field(QStringLiteral("settingCode")).text();
            m_entries.append(e);
            rs.moveNext();
        }
        rs.close();
    } catch (const std::exception&) {
        reportError();
    }
}

const clsProgramSetting::Entry* clsProgramSetting::find(const QString& id) const
{
    // The first of duplicate IDs wins; the pointer returned lasts only until the next load.
    for (const Entry& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

bool clsProgramSetting::CanAccess(const QString& SettingID)
{
    try {
        const Entry* e = find(SettingID);
        // An ID without a row counts as off.
        return e && e->status;
    } catch (const std::exception&) {
        reportError();
        return false;
    }
}

QString clsProgramSetting::programSettingvalue(const QString& SettingID)
{
    try {
        const Entry* e = find(SettingID);
        // Empty means no row or an empty code.
        return e ? e->value : QString();
    } catch (const std::exception&) {
        reportError();
        return {};
    }
}
