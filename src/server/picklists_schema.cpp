// Tables behind the pick lists: transfer and repair records of the register's
// assets, the payroll sections, the accounting periods, and the lines of
// requisitions and orders whose numbers the code look-up lists.
#include "server/schema.h"

namespace {

// Transfers and repairs share the shape of a movement of one asset.
const QString kMovementColumns = QStringLiteral("Serial VARCHAR(20) NOT NULL PRIMARY KEY, "
                                                "PropNum VARCHAR(50), "
                                                "DeptFrom VARCHAR(20), "
                                                "EmpFrom VARCHAR(20), "
                                                "DeptTo VARCHAR(20), "
                                                "EmpTo VARCHAR(20), "
                                                "MRNum VARCHAR(20), "
                                                "TransferDate DATE, "
                                                "Reason TEXT, "
                                                "Transdate DATE, ");

server::SchemaRegistrar picklistsSchema("picklists", 40, [](server::SchemaBuilder& b) {
    // One row per transfer request or posted transfer. Flags hold 1 when set
    // (NULL and 0 count as not set). Requests and postings share the serials.
    b.table(QStringLiteral("tbFAAssetTransfer"),
            kMovementColumns + QStringLiteral(
                           "posted INTEGER, "
                           "UserID VARCHAR(20), "
                           "PostedDate DATE, "
                           "PostedBy VARCHAR(20), "
                           "SectionID VARCHAR(20), "
                           "Cancelled INTEGER, "
                           "CancelledBy VARCHAR(20), "
                           "CancelledDate TIMESTAMP, "
                           "RequestedBy VARCHAR(20), "
                           // The section the asset left (SectionID is the one it goes to).
                           "SectionFrom VARCHAR(20)"));
    b.index(QStringLiteral("ix_tbFAAssetTransfer_propnum"), QStringLiteral("tbFAAssetTransfer"), QStringLiteral("PropNum"));

    // One row per repair request or posted repair; the last six columns are
    // filled by receiving the job order under which an outside repair came back.
    b.table(QStringLiteral("tbFAAssetRepair"),
            kMovementColumns + QStringLiteral(
                           "UserID VARCHAR(20), "
                           "RepairType VARCHAR(1), "
                           "Posted INTEGER, "
                           "Remarks TEXT, "
                           "cancelled INTEGER, "
                           "cancelledby VARCHAR(20), "
                           "cancelleddate TIMESTAMP, "
                           "po VARCHAR(50), "
                           "post_po INTEGER, "
                           "post_podate TIMESTAMP, "
                           "RR VARCHAR(50), "
                           "POST_RR INTEGER, "
                           "POST_RRDATE DATE"));
    b.index(QStringLiteral("ix_tbFAAssetRepair_propnum"), QStringLiteral("tbFAAssetRepair"), QStringLiteral("PropNum"));

    // The last serial each movement table handed out: a save takes the next
    // one in its own transaction, so two windows open at once never store
    // the same serial. CounterID is the table's name.
    b.table(QStringLiteral("tbFAMovementSerial"),
            QStringLiteral("CounterID VARCHAR(30) NOT NULL PRIMARY KEY, LastNumber BIGINT NOT NULL"));
    b.seed(QStringLiteral("tbFAMovementSerial"), { "CounterID", "LastNumber" },
           { { QStringLiteral("tbFAAssetTransfer"), 0 }, { QStringLiteral("tbFAAssetRepair"), 0 } });

    // The payroll system's section codes.
    b.table(QStringLiteral("tbcsectioncode"),
            QStringLiteral("Code VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "Description VARCHAR(100)"));

    // Accounting periods.
    b.table(QStringLiteral("periods"),
            QStringLiteral("Period VARCHAR(20) NOT NULL PRIMARY KEY, "
                           "pd_start DATE, "
                           "pd_end DATE"));

    // Requisition lines: one row per item of a requisition.
    b.table(QStringLiteral("tbFARIVDetail"),
            QStringLiteral("RIVNum VARCHAR(50) NOT NULL, "
                           "RIVSequence VARCHAR(30) NOT NULL PRIMARY KEY, "
                           "Item VARCHAR(255), "
                           "Specification TEXT, "
                           "UomID VARCHAR(20), "
                           "Qty NUMERIC(19,4), "
                           "UnitCost NUMERIC(19,4), "
                           "ItemID VARCHAR(30), "
                           "mode VARCHAR(10), "
                           "IsWithPO VARCHAR(1)"));
    b.index(QStringLiteral("ix_tbFARIVDetail_rivnum"), QStringLiteral("tbFARIVDetail"), QStringLiteral("RIVNum"));

    // Order lines: ordered lines and free items of purchase and job orders.
    b.table(QStringLiteral("tbFAPODetail"),
            QStringLiteral("PONum VARCHAR(50) NOT NULL, "
                           "POSequence VARCHAR(30) NOT NULL PRIMARY KEY, "
                           "RIVNum VARCHAR(50), "
                           "RIVSequence VARCHAR(30), "
                           "RequisitionerID VARCHAR(20), "
                           "DepartmentID VARCHAR(20), "
                           "ItemID VARCHAR(30), "
                           "UomID VARCHAR(20), "
                           "Quantity NUMERIC(19,4), "
                           "UnitCost NUMERIC(19,4), "
                           "IsFree INTEGER, "
                           "Specification TEXT, "
                           "RRType VARCHAR(1), "
                           "Discount NUMERIC(19,4), "
                           "POType VARCHAR(1), "
                           "PropNum VARCHAR(50), "
                           "LaborCost NUMERIC(19,4), "
                           "IsWithCA VARCHAR(1), "
                           "isadded INTEGER"));
    b.index(QStringLiteral("ix_tbFAPODetail_ponum"), QStringLiteral("tbFAPODetail"), QStringLiteral("PONum"));
    b.index(QStringLiteral("ix_tbFAPODetail_propnum"), QStringLiteral("tbFAPODetail"), QStringLiteral("PropNum"));

    // The columns that the long pick lists (items, employees, the register,
    // the store's items) match the typed text against: its code exactly, or
    // the start of its name, without regard to case.
    b.searchIndex(QStringLiteral("ix_tbFAMaster_search_code"), QStringLiteral("tbFAMaster"), QStringLiteral("ItemCode"));
    b.searchIndex(QStringLiteral("ix_tbFAMaster_search_item"), QStringLiteral("tbFAMaster"), QStringLiteral("Item"));
    b.searchIndex(QStringLiteral("ix_tbHREmployee_search_num"), QStringLiteral("tbHREmployee"), QStringLiteral("EmpNum"));
    b.searchIndex(QStringLiteral("ix_tbHREmployee_search_last"), QStringLiteral("tbHREmployee"), QStringLiteral("LastName"));
    b.searchIndex(QStringLiteral("ix_tbFAAssetManager_search_propnum"), QStringLiteral("tbFAAssetManager"),
                  QStringLiteral("PropNum"));
    b.searchIndex(QStringLiteral("ix_tbInvMaster_search_id"), QStringLiteral("Inventory.tbInvMaster"), QStringLiteral("ItemID"));
    b.searchIndex(QStringLiteral("ix_tbInvMaster_search_name"), QStringLiteral("Inventory.tbInvMaster"), QStringLiteral("ItemName"));
});

} // namespace
