#pragma once
// Departments (tbFAParentDepartment) and their sections (tbFADepartment):
// the lists and saves of the department window. Every function runs in the
// caller's transaction.
#include "db/connection.h"

#include <QString>

namespace masters {

struct Department {
    QString id, name, headId;
    bool active = true;
};

struct Section {
    QString id, name, headId, departmentId;
    bool active = true;
};

// spFA_SearchBuildPDepartment and spFA_SearchBuildDepartment.
db::Recordset departmentList(db::Connection& c, const QString& text);
db::Recordset sectionList(db::Connection& c, const QString& text);

// The codes Add proposes; inside a transaction under the numbering lock.
QString nextDepartmentCode(db::Connection& c);
QString nextSectionCode(db::Connection& c);

// Adds a department under the next code and returns the code.
QString insertDepartment(db::Connection& c, const Department& d);
// Rows written: 0 when the department is gone.
int updateDepartment(db::Connection& c, const Department& d);

bool sectionExists(db::Connection& c, const QString& id);
// Adds a section under `id`, or under the next code when `id` is empty; returns the code.
QString insertSection(db::Connection& c, const Section& s, const QString& id = {});
// Writes the section loaded under `oldId` (its code becomes s.id); rows written.
int updateSection(db::Connection& c, const QString& oldId, const Section& s);

} // namespace masters
