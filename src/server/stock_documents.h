#pragma once
// Numbers and stock movements of the stock documents (withdrawals, returns
// of issued items, purchase returns, stock transfer requests). Every
// function runs in the caller's transaction.
//
// Lock order of a stock document's save: the document (its counter row for a
// new one, its header row for an existing one), then the stock-card counter,
// then the items; so every stock save waits at the same rows in the same
// order as the stock card's own writers.
#include "server/stockcard.h"

#include <QString>

namespace stockdocs {

// The counter rows of tbFAStockCardNumber: "WD" withdrawals, "RT" returns of
// issued items, "RET" purchase returns, "SR" stock transfer requests.
// The next number of that kind, taken: the counter row stays locked until
// the caller's transaction ends, and the number is never behind the highest
// number stored of the kind (for "SR", of the requests that have lines).
qint64 takeNumber(db::Connection& conn, const QString& kind);
// The number the next take would give, reserving nothing.
qint64 proposeNumber(db::Connection& conn, const QString& kind);

// "WD" for a withdrawal (the class in any case, blanks around it); any
// other class is a return of issued items ("RT").
QString documentClass(const QString& transClass);
// The tables of a withdrawal or a return of issued items, by its class.
struct DocumentTables {
    QString header, lines, key;
};
DocumentTables tablesOf(const QString& transClass);

// One stock movement through the stock card. A movement that takes stock
// never takes an item below zero (NULL counts 0): it is refused naming the
// item, its on-hand and the quantity.
stockcard::Posted move(db::Connection& conn, stockcard::Movement m);

} // namespace stockdocs
