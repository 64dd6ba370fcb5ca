#pragma once
// An index of byte strings that its owner keeps: each of the owner's
// entries is found by its key's bytes through an open-addressing table of
// slots, each slot holding the key's hash beside the entry's number. A
// look-up reads one slot and compares a key's bytes only where the hashes
// agree. (A hash of byte arrays compares the bytes behind a pointer at every
// slot it passes: a cache miss each once the keys run into tens of
// thousands.) The table is kept at most half full.
#include <QHashFunctions>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace db {

class ByteIndex {
public:
    static quint32 hashOf(const char* data, int size)
    {
        const size_t h = qHashBits(data, size_t(size), 0x9E3779B9u);
        return quint32(h ^ (h >> 32));
    }

    // The number of the entry whose key is `key` (of hash `hash`), or null.
    // `keyOf(number)` gives an entry's key as a std::string_view. The number
    // may be changed in place, to one whose key is the same.
    template <class KeyOf>
    quint32* find(std::string_view key, quint32 hash, const KeyOf& keyOf)
    {
        if (m_slots.empty())
            return nullptr;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& s = m_slots[i];
            if (s.number == kEmpty)
                return nullptr;
            if (s.hash == hash) {
                const std::string_view k = keyOf(s.number);
                if (k.size() == key.size() && std::memcmp(k.data(), key.data(), key.size()) == 0)
                    return &s.number;
            }
        }
    }
    template <class KeyOf>
    const quint32* find(std::string_view key, quint32 hash, const KeyOf& keyOf) const
    {
        return const_cast<ByteIndex*>(this)->find(key, hash, keyOf);
    }

    // Adds entry `number` (below 0xFFFFFFFF) under a key of hash `hash` that
    // the index does not hold yet.
    void add(quint32 hash, quint32 number)
    {
        Q_ASSERT(number != kEmpty);
        if ((m_count + 1) * 2 > m_slots.size()) {
            std::vector<Slot> old = std::move(m_slots);
            m_slots.assign(std::max<size_t>(16, old.size() * 2), Slot{});
            for (const Slot& s : old)
                if (s.number != kEmpty)
                    place(s);
        }
        ++m_count;
        place(Slot{ hash, number });
    }

private:
    static constexpr quint32 kEmpty = 0xFFFFFFFFu;
    struct Slot {
        quint32 hash = 0;
        quint32 number = kEmpty;
    };
    std::vector<Slot> m_slots;
    size_t m_count = 0;

    void place(const Slot& slot)
    {
        const size_t mask = m_slots.size() - 1;
        size_t i = slot.hash & mask;
        while (m_slots[i].number != kEmpty)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
};

} // namespace db
