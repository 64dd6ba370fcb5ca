// Tables of property acknowledgement: the register's record-number counter
// and the memorandum receipts.
#include "server/schema.h"

namespace {

server::SchemaRegistrar postingSchema("posting", 45, [](server::SchemaBuilder& b) {
    // The register's record numbers. LastNumber is the last number issued;
    // every draw first brings it level with the highest number stored, so a
    // row numbered without the counter is never numbered again.
    b.table(QStringLiteral("tbFARecordNumber"),
            QStringLiteral("CounterID VARCHAR(20) NOT NULL PRIMARY KEY, LastNumber BIGINT NOT NULL"));
    b.seed(QStringLiteral("tbFARecordNumber"), { "CounterID", "LastNumber" }, { { QStringLiteral("REGISTER"), 0 } });

    // The highest record number is read through an index on its whole-number
    // value, so a draw costs one index step however large the register grows.
    const QString recordValue = b.connection()
        ? b.connection()->dialect().wholeNumber(QStringLiteral("RecordNumber"))
        : QStringLiteral("WHOLE(RecordNumber)");
    b.index(QStringLiteral("ix_tbFAAssetManager_recordvalue"), QStringLiteral("tbFAAssetManager"), recordValue);

    // The units still to acknowledge (received, neither posted nor
    // cancelled): the acknowledgement window lists them through this index,
    // whose conditions its search names as written here, so that opening it
    // reads the few pending units, not the whole register.
    b.indexWhere(QStringLiteral("ix_tbFAAssetManager_pending"), QStringLiteral("tbFAAssetManager"), QStringLiteral("RecordNumber"),
                 QStringLiteral("COALESCE(Posted, 0) <> 1 AND COALESCE(Cancelled, 0) = 0"));

    // The posting key: every posting updates this one row first, so two
    // workstations posting run one after the other up to their commit, and
    // the duplicate property-number test of the second sees the first.
    b.table(QStringLiteral("tbFAPostingKey"),
            QStringLiteral("KeyID INTEGER NOT NULL PRIMARY KEY, Postings BIGINT NOT NULL DEFAULT 0"));
    b.seed(QStringLiteral("tbFAPostingKey"), { "KeyID", "Postings" }, { { 1, 0 } });

    // Memorandum receipts: one row per unit and receipt. UserID is the user
    // who saved it; ItemID, Flag and RecordNumber name the unit when the
    // property acknowledgement window issued the receipt.
    b.table(QStringLiteral("tbFAMemoReceipt"),
            QStringLiteral("MemoReceiptNum VARCHAR(20) NOT NULL, "
                           "CANum VARCHAR(50), "
                           "DeptID VARCHAR(20), "
                           "MemoReceiptDate DATE, "
                           "RecipientID VARCHAR(20), "
                           "Designation VARCHAR(100), "
                           "Remarks TEXT, "
                           "UserID VARCHAR(20), "
                           "ItemID VARCHAR(20), "
                           "Flag VARCHAR(1), "
                           "RecordNumber VARCHAR(20), "
                           "TransDate TIMESTAMP"));
    b.index(QStringLiteral("ix_tbFAMemoReceipt_num"), QStringLiteral("tbFAMemoReceipt"), QStringLiteral("MemoReceiptNum"));
    b.index(QStringLiteral("ix_tbFAMemoReceipt_record"), QStringLiteral("tbFAMemoReceipt"), QStringLiteral("RecordNumber"));
    b.index(QStringLiteral("ix_tbFAMemoReceipt_canum"), QStringLiteral("tbFAMemoReceipt"), QStringLiteral("CANum, DeptID"));

    // Attachments of the register's assets (and of other tables): the
    // server numbers the rows; one row per table, field, key and slot, so
    // two workstations saving one asset's slot leave one row.
    b.table(QStringLiteral("Build_FIle.tbDBImage"),
            QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "TableName VARCHAR(50) NOT NULL, "
                           "FieldName VARCHAR(50) NOT NULL, "
                           "DBImage BLOB, "
                           "imgNote VARCHAR(255), "
                           "IDKEY VARCHAR(100) NOT NULL, "
                           "PDF BLOB, "
                           "ItemKey INTEGER NOT NULL"));
    b.index(QStringLiteral("ux_tbDBImage_slot"), QStringLiteral("Build_FIle.tbDBImage"),
            QStringLiteral("TableName, FieldName, IDKEY, ItemKey"), true);

    // The store's receiving lines: one row per line of an inspection and
    // acceptance report (Inventory.tbInvRRHeader), as the acknowledgement
    // breaks them down into register units.
    b.table(QStringLiteral("Inventory.tbInvRRDetail"),
            QStringLiteral("RRNumber VARCHAR(50) NOT NULL, "
                           "LineNo INTEGER NOT NULL, "
                           "ItemID VARCHAR(20), "
                           "Quantity NUMERIC, "
                           "UnitCost NUMERIC(19,4), "
                           "POSequence VARCHAR(50), "
                           "RIVSequence VARCHAR(50), "
                           "WarrantyStart DATE, "
                           "WarrantyEnd DATE, "
                           "DRDate DATE, "
                           "RequestedItem TEXT, "
                           "EmpID VARCHAR(20), "
                           "DeptID VARCHAR(20), "
                           "SupplierID VARCHAR(20), "
                           "IVNum VARCHAR(50), "
                           "PRIMARY KEY (RRNumber, LineNo)"));
});

} // namespace
