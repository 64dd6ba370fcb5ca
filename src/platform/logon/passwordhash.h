#pragma once
#include <QString>

// Password hashes of the log-on component: Argon2id in libsodium's own text
// form, which carries its salt and cost, so a stored hash verifies whatever
// cost it was made with.
namespace logon {

QString hashPassword(const QString& password);
bool verifyPassword(const QString& storedHash, const QString& password);
// True when the hash was made with a lower cost than the one in force now.
bool needsRehash(const QString& storedHash);

// The test suite lowers the cost so that its many log-ons stay fast. It takes
// effect only while the dialog seam is enabled, so a running program always
// hashes at full cost.
void setLowHashCostForTests(bool low);

} // namespace logon
