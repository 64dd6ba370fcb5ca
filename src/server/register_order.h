#pragma once
// The register list's own order made on the client: the rows read in the
// order the engine finds them (its table order, with no sort of its own),
// held compactly and handed on sorted once the last has come.
#include "db/rowsource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace server {

// Holds the rows it is given and, at end(), hands them to `out` ordered by
// the text of column `first` (byte by byte, a shorter text before a longer
// one that begins with it: the order of SQLite's BINARY collation on UTF-8
// texts, and of PostgreSQL's "C" collation), descending where asked, NULL
// after every text (before every text when descending), then by the text of
// column `second`, ascending (a NULL there after every text). Rows whose
// keys are equal keep the order they came in. The columns go to `out` at
// begin(); an error of the read before end() leaves `out` without rows, as
// the read left it.
class ClientOrder : public db::RowSink {
public:
    ClientOrder(db::RowSink& out, int first, int second, bool descending);
    ~ClientOrder() override;
    void begin(const QStringList& columns) override;
    void row(const db::TextCell* cells, int count) override;
    void end() override;

private:
    struct Key;
    const char* store(const db::TextCell* cells, int count);

    db::RowSink& m_out;
    const int m_first;
    const int m_second;
    const bool m_descending;
    int m_count = -1;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_used = 0;      // bytes taken in the last block
    size_t m_blockSize = 0; // its size
    std::vector<Key> m_keys;    // the rows with a first key
    std::vector<Key> m_unkeyed; // those whose first key is NULL
};

} // namespace server
