// Document series, line counters, the property-number format, the per-user
// item list, and the headers of requisitions, orders and receiving reports
// (whose newest time stamps decide when a series restarts).
#include "server/schema.h"

namespace {

server::SchemaRegistrar numbersSchema("numbers", 30, [](server::SchemaBuilder& b) {
    // One row per document series. `series` is the next number to issue;
    // `digits` the least width (NULL as 1, 0 plain); `resetby` "NONE" or the
    // period after which the series restarts at 1. `LastDrawn` is the server
    // time of the last number taken, so that two workstations drawing at a
    // period's turn do not both restart the series.
    b.table(QStringLiteral("tbFALastTransNum"),
            QStringLiteral("TransName VARCHAR(20) PRIMARY KEY, "
                           "series BIGINT NOT NULL DEFAULT 1, "
                           "digits INTEGER, "
                           "resetby VARCHAR(20) NOT NULL DEFAULT 'NONE', "
                           "LastDrawn TIMESTAMP"));
    b.seed(QStringLiteral("tbFALastTransNum"), { "TransName", "series", "digits", "resetby" },
           { { "REQUEST", 1, 5, "NONE" },
             { "ORDER", 1, 5, "NONE" },
             { "JOBORDER", 1, 5, "NONE" },
             { "RECEIVE", 1, 5, "NONE" } });

    // The one row of plain counters; each holds the last number issued.
    b.table(QStringLiteral("tbFALastSequence"),
            QStringLiteral("ID INTEGER PRIMARY KEY, "
                           "RIVSequence BIGINT NOT NULL DEFAULT 0, "
                           "CASequence BIGINT NOT NULL DEFAULT 0, "
                           "POSequence BIGINT NOT NULL DEFAULT 0, "
                           "KeyNum BIGINT NOT NULL DEFAULT 0, "
                           "amsequence BIGINT NOT NULL DEFAULT 0, "
                           "GatePassSequence BIGINT NOT NULL DEFAULT 0, "
                           "mrnum BIGINT NOT NULL DEFAULT 0, "
                           "pdeptsequence BIGINT NOT NULL DEFAULT 0"));
    b.seed(QStringLiteral("tbFALastSequence"),
           { "ID", "RIVSequence", "CASequence", "POSequence", "KeyNum", "amsequence", "GatePassSequence", "mrnum",
             "pdeptsequence" },
           { { 1, 0, 0, 0, 0, 0, 0, 0, 0 } });

    // The fields a property number can hold, their positions and whether
    // each takes part. The settings window edits SEQUENCE and ACTIVE.
    b.table(QStringLiteral("TBFABUILDPROPTAG"),
            QStringLiteral("ID VARCHAR(2) PRIMARY KEY, "
                           "field VARCHAR(50), "
                           "SEQUENCE VARCHAR(5), "
                           "ACTIVE VARCHAR(1)"));
    b.seed(QStringLiteral("TBFABUILDPROPTAG"), { "ID", "field", "SEQUENCE", "ACTIVE" },
           { { "1", "ACCOUNT CODE", "0", "1" },
             { "2", "DEPARTMENT", QVariant(), "0" },
             { "3", "YEAR ACQUIRED", "1", "1" },
             { "4", "MONTH ACQUIRED", QVariant(), "0" },
             { "5", "BLANK", QVariant(), "0" },
             { "6", "SERIES", "2", "1" },
             { "7", "ITEM CODE", QVariant(), "0" } });

    // Each user's saved list of checked items (property numbers).
    b.table(QStringLiteral("tbFAAssetForList"),
            QStringLiteral("Col1 VARCHAR(50), "
                           "UserID VARCHAR(20)"));
    b.index(QStringLiteral("ix_tbFAAssetForList_user"), QStringLiteral("tbFAAssetForList"), QStringLiteral("UserID"));

    // Document headers carry RowVersion, raised by every edit's save
    // (docversion::claim): an edit saves only over the version it loaded.

    // Purchase requisition headers.
    b.table(QStringLiteral("tbFARIVHeader"),
            QStringLiteral("RIVNum VARCHAR(50) PRIMARY KEY, "
                           "RIVDate DATE, "
                           "RequiredDate DATE, "
                           "TotalCost NUMERIC(19,4), "
                           "RequisitionerID VARCHAR(20), "
                           "DepartmentID VARCHAR(20), "
                           "Purpose TEXT, "
                           "UserID VARCHAR(20), "
                           "IsRush VARCHAR(1), "
                           "PostingRemarks TEXT, "
                           "RIVStatus VARCHAR(1), "
                           "PostedDate DATE, "
                           "CancelledDate DATE, "
                           "CancelledBy VARCHAR(20), "
                           "TransDate TIMESTAMP, "
                           "RowVersion INTEGER DEFAULT 0"));
    b.index(QStringLiteral("ix_tbFARIVHeader_transdate"), QStringLiteral("tbFARIVHeader"), QStringLiteral("TransDate"));

    // Purchase and job order headers (POType '1' purchase order, '2' job order).
    b.table(QStringLiteral("tbFAPOHeader"),
            QStringLiteral("PONum VARCHAR(50) PRIMARY KEY, "
                           "PODate DATE, "
                           "SupplierID VARCHAR(20), "
                           "TermsID VARCHAR(10), "
                           "Terms TEXT, "
                           "TotalCost NUMERIC(19,4), "
                           "Discount NUMERIC(19,4), "
                           "NetCost NUMERIC(19,4), "
                           "Remarks TEXT, "
                           "Footer TEXT, "
                           "IsVAT VARCHAR(1), "
                           "Warranty TEXT, "
                           "IsAccredited VARCHAR(1), "
                           "CurrencyID VARCHAR(10), "
                           "ValueInPeso NUMERIC(19,4), "
                           "UserID VARCHAR(20), "
                           "POType VARCHAR(1), "
                           "IsManual INTEGER, "
                           "ApprovedBy VARCHAR(100), "
                           "POStatus VARCHAR(1), "
                           "procurementid VARCHAR(20), "
                           "DeliveryTerms TEXT, "
                           "TransDate TIMESTAMP, "
                           "RowVersion INTEGER DEFAULT 0"));
    b.index(QStringLiteral("ix_tbFAPOHeader_transdate"), QStringLiteral("tbFAPOHeader"), QStringLiteral("TransDate"));

    // Receiving report headers; purchase returns share the table under their
    // own number RTNum (transType 'RET'), and carry the receiving report they
    // return against in CANum, so CANum is not unique.
    b.table(QStringLiteral("tbFACAHeader"),
            QStringLiteral("CANum VARCHAR(50), "
                           "CADate DATE, "
                           "IVNum VARCHAR(50), "
                           "IVDate DATE, "
                           "DRNum VARCHAR(50), "
                           "DRDate DATE, "
                           "PONum VARCHAR(50), "
                           "PODate DATE, "
                           "supplierID VARCHAR(20), "
                           "DeliveryStatusID VARCHAR(10), "
                           "Remarks TEXT, "
                           "WarrantyBDate DATE, "
                           "WarrantyEDate DATE, "
                           "DateReceived DATE, "
                           "TotalCost NUMERIC(19,4), "
                           "Discount NUMERIC(19,4), "
                           "Discperc NUMERIC(19,4), "
                           "FixedDiscount NUMERIC(19,4), "
                           "VAT NUMERIC(19,4), "
                           "VATPerc NUMERIC(19,4), "
                           "NetCost NUMERIC(19,4), "
                           "ERFNum VARCHAR(50), "
                           "PRNum VARCHAR(50), "
                           "isManual VARCHAR(1), "
                           "CAClass INTEGER, "
                           "CAStatus VARCHAR(1), "
                           "UserID VARCHAR(20), "
                           "Transdate TIMESTAMP, "
                           "RTNum VARCHAR(20), "
                           "Purpose TEXT, "
                           "transType VARCHAR(10), "
                           "posted INTEGER, "
                           "cancelled INTEGER, "
                           "RowVersion INTEGER DEFAULT 0"));
    b.index(QStringLiteral("ix_tbFACAHeader_canum"), QStringLiteral("tbFACAHeader"), QStringLiteral("CANum"));
    b.index(QStringLiteral("ix_tbFACAHeader_rtnum"), QStringLiteral("tbFACAHeader"), QStringLiteral("RTNum"));
    b.index(QStringLiteral("ix_tbFACAHeader_transdate"), QStringLiteral("tbFACAHeader"), QStringLiteral("Transdate"));
});

} // namespace
