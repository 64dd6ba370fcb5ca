// The receiving reports' own tables: the invoice numbers of a report, the
// back orders kept by report, and the delivery-status code list. The headers
// and lines share tables with purchase returns (numbers_schema.cpp and
// reports_schema.cpp).
#include "server/schema.h"

namespace {

server::SchemaRegistrar receivingSchema("receiving", 57, [](server::SchemaBuilder& b) {
    // Up to six invoice numbers per report and delivery receipt.
    b.table(QStringLiteral("tbFAIVNum"),
            QStringLiteral("CANum VARCHAR(50) NOT NULL, "
                           "DRNum VARCHAR(50), "
                           "IVNum VARCHAR(50) NOT NULL"));
    b.index(QStringLiteral("ix_tbFAIVNum_canum"), QStringLiteral("tbFAIVNum"), QStringLiteral("CANum"));

    // Back orders by receiving report (the outstanding quantities themselves
    // are kept on the report's lines).
    b.table(QStringLiteral("tbFAPOBackOrder"),
            QStringLiteral("CANum VARCHAR(50) NOT NULL, "
                           "POSequence VARCHAR(30), "
                           "BackOrder VARCHAR(20)"));
    b.index(QStringLiteral("ix_tbFAPOBackOrder_canum"), QStringLiteral("tbFAPOBackOrder"), QStringLiteral("CANum"));

    // What a post of a receiving report changed, one row per change, written
    // in the post's transaction, so that unposting gives back exactly that:
    // Kind ASSET (a register row, KeyValue its record number), STOCK (a
    // stock-card row by record number), UNITCOST (an item's unit cost),
    // REPAIR (a repair's column), ISREPAIR (an asset's repair mark),
    // PROPCOUNT (an account's property count); the values as text.
    b.table(QStringLiteral("tbFACAPostingRecord"),
            QStringLiteral("CANum VARCHAR(50) NOT NULL, "
                           "EntryNo INTEGER NOT NULL, "
                           "Kind VARCHAR(20) NOT NULL, "
                           "KeyValue VARCHAR(100), "
                           "ColumnName VARCHAR(50), "
                           "BeforeValue TEXT, "
                           "AfterValue TEXT"));
    b.index(QStringLiteral("ix_tbFACAPostingRecord_canum"), QStringLiteral("tbFACAPostingRecord"), QStringLiteral("CANum, EntryNo"));

    // Delivery statuses a report can carry; a new data folder has two.
    b.table(QStringLiteral("tbFADeliveryStatus"),
            QStringLiteral("DeliveryID INTEGER NOT NULL PRIMARY KEY, "
                           "Delivery VARCHAR(50) NOT NULL"));
    b.seed(QStringLiteral("tbFADeliveryStatus"), { "DeliveryID", "Delivery" },
           { { 1, QStringLiteral("COMPLETE") }, { 2, QStringLiteral("PARTIAL") } });
});

} // namespace
