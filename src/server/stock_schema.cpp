// Tables of the stock documents: withdrawals and returns of issued items,
// and stock transfer requests, with the counter rows their numbers are
// drawn from. Purchase returns live in the receiving tables.
#include "server/schema.h"

namespace {

// One header and its lines, keyed by the document number (WDNum or RTNum).
// RowVersion is raised by every edit's save (docversion::claim). A return's
// header and lines name the withdrawal and its lines they return
// (`headerExtra`, `linesExtra`); a return stored before they were kept names
// none.
void document(server::SchemaBuilder& b, const QString& header, const QString& lines, const QString& key,
              const QString& headerExtra = {}, const QString& linesExtra = {})
{
    b.table(header, key + QStringLiteral(" VARCHAR(30) NOT NULL PRIMARY KEY, "
                                         "TransType VARCHAR(5), "
                                         "TransferDate DATE, "
                                         "TransDate DATE, "
                                         "PropNum VARCHAR(100), "
                                         "EmpID VARCHAR(20), "
                                         "DeptID VARCHAR(20), "
                                         "SupplierID VARCHAR(20), "
                                         "Purpose TEXT, "
                                         "totalCost NUMERIC(19,4), "
                                         "UserID VARCHAR(20), "
                                         "Posted INTEGER, "
                                         "Cancelled INTEGER, "
                                         "RowVersion INTEGER DEFAULT 0") + headerExtra);
    // LineNumber keeps the lines in the order they were entered.
    b.table(lines, key + QStringLiteral(" VARCHAR(30) NOT NULL, "
                                        "LineNumber INTEGER, "
                                        "ItemID VARCHAR(30), "
                                        "Quantity INTEGER, "
                                        "UnitCost NUMERIC(19,4), "
                                        "CurUnitcost NUMERIC(19,4), "
                                        "Posted INTEGER, "
                                        "Cancelled INTEGER") + linesExtra);
    b.index(QStringLiteral("ix_") + lines + QStringLiteral("_num"), lines, key + QStringLiteral(", LineNumber"));
}

server::SchemaRegistrar stockSchema("stock documents", 58, [](server::SchemaBuilder& b) {
    document(b, QStringLiteral("tbFAWDHeader"), QStringLiteral("tbFAWDDetails"), QStringLiteral("WDNum"));
    document(b, QStringLiteral("tbFARTHeader"), QStringLiteral("tbFARTDetails"), QStringLiteral("RTNum"),
             QStringLiteral(", WDNum VARCHAR(30)"), QStringLiteral(", WDLineNumber INTEGER"));
    b.index(QStringLiteral("ix_tbFARTHeader_wdnum"), QStringLiteral("tbFARTHeader"), QStringLiteral("WDNum"));

    // Stock transfer requests. SRStatus: '1' open (saved), '2' cancelled,
    // '3' posted; the save keeps the status and the stamps of an edited one.
    b.table(QStringLiteral("tbFASRHeader"),
            QStringLiteral("SRNum VARCHAR(30) NOT NULL PRIMARY KEY, "
                           "SRDate DATE, "
                           "RequiredDate DATE, "
                           "RequisitionerID VARCHAR(20), "
                           "DepartmentID VARCHAR(20), "
                           "IsRush VARCHAR(1), "
                           "UserID VARCHAR(20), "
                           "SRStatus VARCHAR(1), "
                           "TransDate TIMESTAMP, "
                           "PostedDate DATE, "
                           "CancelledDate DATE, "
                           "CancelledBy VARCHAR(20), "
                           "RowVersion INTEGER DEFAULT 0"));
    // No key on SRSequence: lines taken back and added again may share one.
    b.table(QStringLiteral("tbFASRDetail"),
            QStringLiteral("SRNum VARCHAR(30) NOT NULL, "
                           "SRSequence VARCHAR(30), "
                           "ItemID VARCHAR(30), "
                           "Item TEXT, "
                           "Specification TEXT, "
                           "Purpose TEXT, "
                           "Mode VARCHAR(10), "
                           "Qty NUMERIC(19,4), "
                           "UnitCost NUMERIC(19,4)"));
    b.index(QStringLiteral("ix_tbFASRDetail_num"), QStringLiteral("tbFASRDetail"), QStringLiteral("SRNum"));

    // The counters of the stock documents' numbers, beside the stock card's.
    b.seed(QStringLiteral("tbFAStockCardNumber"), { "CounterID", "LastNumber" },
           { { QStringLiteral("WD"), 0 }, { QStringLiteral("RT"), 0 }, { QStringLiteral("RET"), 0 },
             { QStringLiteral("SR"), 0 } });
});

} // namespace
