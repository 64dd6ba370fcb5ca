#include "server/register_order.h"

#include <algorithm>
#include <cstring>

namespace server {

namespace {

// A row is kept as its cells one after the other, each a length byte and its
// text: 0 is NULL, 1 to 254 a text of 0 to 253 bytes, 255 a text whose length
// follows in four bytes.
constexpr unsigned char kNull = 0;
constexpr unsigned char kLong = 255;
constexpr size_t kBlockBytes = size_t(1) << 20;

size_t storedSize(const db::TextCell& c)
{
    if (c.null)
        return 1;
    return (c.size < kLong - 1 ? 1 : 1 + sizeof(quint32)) + size_t(c.size);
}

// The cell at `p`, and the place after it.
const char* readCell(const char* p, db::TextCell& cell)
{
    const auto head = static_cast<unsigned char>(*p++);
    if (head == kNull) {
        cell = { p, 0, true };
        return p;
    }
    quint32 size = head - 1u;
    if (head == kLong) {
        std::memcpy(&size, p, sizeof size);
        p += sizeof size;
    }
    cell = { p, int(size), false };
    return p + size;
}

db::TextCell cellAt(const char* row, int column)
{
    db::TextCell cell{};
    for (int i = 0; i <= column; ++i)
        row = readCell(row, cell);
    return cell;
}

// The order of two non-NULL texts, byte by byte as unsigned bytes.
int compareTexts(const db::TextCell& a, const db::TextCell& b)
{
    const int n = std::min(a.size, b.size);
    if (const int c = n > 0 ? std::memcmp(a.data, b.data, size_t(n)) : 0)
        return c;
    return a.size < b.size ? -1 : (a.size > b.size ? 1 : 0);
}

// A NULL after every text.
int compareCells(const db::TextCell& a, const db::TextCell& b)
{
    if (a.null || b.null)
        return a.null == b.null ? 0 : (a.null ? 1 : -1);
    return compareTexts(a, b);
}

// The first eight bytes from `from` of a text as one number whose order is
// theirs (the bytes past its end read as 0).
quint64 prefixAt(const db::TextCell& c, int from)
{
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | (from + i < c.size ? static_cast<unsigned char>(c.data[from + i]) : 0u);
    return v;
}

} // namespace

// A held row and the first sixteen bytes of its first key, which decide most
// comparisons without reading the row (0 for a row whose first key is NULL).
struct ClientOrder::Key {
    quint64 high;
    quint64 low;
    const char* row;
};

ClientOrder::ClientOrder(db::RowSink& out, int first, int second, bool descending)
    : m_out(out), m_first(first), m_second(second), m_descending(descending)
{
}

ClientOrder::~ClientOrder() = default;

void ClientOrder::begin(const QStringList& columns)
{
    m_count = int(columns.size());
    m_out.begin(columns);
}

const char* ClientOrder::store(const db::TextCell* cells, int count)
{
    size_t size = 0;
    for (int i = 0; i < count; ++i)
        size += storedSize(cells[i]);
    if (m_blocks.empty() || m_used + size > m_blockSize) {
        m_blockSize = std::max(kBlockBytes, size);
        m_blocks.emplace_back(new char[m_blockSize]);
        m_used = 0;
    }
    char* const start = m_blocks.back().get() + m_used;
    char* p = start;
    for (int i = 0; i < count; ++i) {
        const db::TextCell& c = cells[i];
        if (c.null) {
            *p++ = char(kNull);
            continue;
        }
        if (c.size < kLong - 1) {
            *p++ = char(c.size + 1);
        } else {
            *p++ = char(kLong);
            const auto n = quint32(c.size);
            std::memcpy(p, &n, sizeof n);
            p += sizeof n;
        }
        if (c.size > 0)
            std::memcpy(p, c.data, size_t(c.size));
        p += c.size;
    }
    m_used += size;
    return start;
}

void ClientOrder::row(const db::TextCell* cells, int count)
{
    m_count = count;
    const db::TextCell& first = cells[m_first];
    const char* row = store(cells, count);
    if (first.null)
        m_unkeyed.push_back({ 0, 0, row });
    else
        m_keys.push_back({ prefixAt(first, 0), prefixAt(first, 8), row });
}

void ClientOrder::end()
{
    const bool descending = m_descending;
    const int firstColumn = m_first, secondColumn = m_second;
    const auto bySecond = [secondColumn](const Key& a, const Key& b) {
        return compareCells(cellAt(a.row, secondColumn), cellAt(b.row, secondColumn)) < 0;
    };
    std::stable_sort(m_keys.begin(), m_keys.end(), [&](const Key& a, const Key& b) {
        int c = 0;
        if (a.high != b.high)
            c = a.high < b.high ? -1 : 1;
        else if (a.low != b.low)
            c = a.low < b.low ? -1 : 1;
        else
            c = compareTexts(cellAt(a.row, firstColumn), cellAt(b.row, firstColumn));
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return bySecond(a, b);
    });
    std::stable_sort(m_unkeyed.begin(), m_unkeyed.end(), bySecond);

    std::vector<db::TextCell> cells(size_t(std::max(m_count, 0)));
    const auto handOn = [&](const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            const char* p = k.row;
            for (db::TextCell& c : cells)
                p = readCell(p, c);
            m_out.row(cells.data(), int(cells.size()));
        }
    };
    // The rows without a first key last, or first when descending.
    handOn(descending ? m_unkeyed : m_keys);
    handOn(descending ? m_keys : m_unkeyed);
    std::vector<Key>().swap(m_keys);
    std::vector<Key>().swap(m_unkeyed);
    m_blocks.clear();
    m_used = m_blockSize = 0;
    m_out.end();
}

} // namespace server
