/*
 * Hashes and checks passwords through libsodium. Hashing, checking and the rehash test first make
 * sure the library is initialised; hashing and the rehash test share one choice of cost, while a
 * check reads salt and cost from the stored text itself. The password's bytes live in a holder
 * that wipes them on leaving the scope, exceptions included.
 */
#include "logon/passwordhash.h"

#include "ui/seam.h"

#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace logon {

namespace {
bool& lowCostRequested()
{
    static bool low = false;
    return low;
}

void ensureSodium()
{
    // Runs once, at the first call; sodium_init gives 1 when the library was already initialised,
    // which counts as ready too. A failure is remembered, so later calls throw as well.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The password library cannot be initialised.");
}

struct Cost {
    unsigned long long ops;
    size_t mem;
};

Cost currentCost()
{
    if (lowCostRequested() && ui::seam::enabled())
        return { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN };
    return { crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE };
}

// The UTF-8 bytes of a password, wiped when they go out of scope.
class Secret {
public:
    explicit Secret(const QString& s) : m_bytes(s.toUtf8()) {}
    ~Secret() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    // No copies: QByteArray shares its buffer, and the destructor's data() would then detach and
    // wipe a fresh copy instead of the password.
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};
} // namespace

void setLowHashCostForTests(bool low) { lowCostRequested() = low; }

QString hashPassword(const QString& password)
{
    ensureSodium();
    const Cost c = currentCost();
    char out[crypto_pwhash_STRBYTES];
    const Secret pw(password);
    if (crypto_pwhash_str_alg(out, pw.data(), pw.size(), c.ops, c.mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw std::runtime_error("Not enough memory to protect the password.");
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& storedHash, const QString& password)
{
    ensureSodium();
    const QByteArray h = storedHash.toLatin1();
    // STRBYTES counts the closing zero, so a text of that size or longer cannot be one of
    // libsodium's.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const Secret pw(password);
    return crypto_pwhash_str_verify(h.constData(), pw.data(), pw.size()) == 0;
}

bool needsRehash(const QString& storedHash)
{
    ensureSodium();
    const Cost c = currentCost();
    const QByteArray h = storedHash.toLatin1();
    return crypto_pwhash_str_needs_rehash(h.constData(), c.ops, c.mem) != 0;
}

} // namespace logon
