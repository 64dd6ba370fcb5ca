#pragma once
// The program-wide values of the run: one copy of each, reachable from every
// window and class. Texts start empty, flags False, numbers 0, objects empty.
#include "db/connection.h"
#include "db/recordset.h"
#include "ui/fso.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace logon { class clsCurrentUser; }
namespace reporting { class Report; }
class clsCommon;
class cls_global;

// Connection and shared objects
inline db::Connection* gConn = nullptr;          // the run's one connection (the log-on component's)
inline logon::clsCurrentUser* gUser = nullptr;   // the log-on component
inline ui::FileSystemObject* gFSO = nullptr;     // the file-system object
inline QString gSQL;                             // shared statement buffer
inline db::Recordset gRsShared;                  // shared scratch recordset
inline std::int16_t gLoopIndex = 0;
clsCommon& gCommon();                            // created on first use
cls_global& gLookup();                           // the shared look-up object, created on first use

// User, client and server clock (set once by start-up)
inline QString gEmployeeCode;
inline QString gRightCode1;
inline QString gRightCode2;
inline QString gClientName;
inline QString gServerDateTime;
inline QString gServerDate;   // "mm/dd/yy": the run's "today"
inline QString gServerDate2;

// General and signatory settings (HospitalInfo)
inline QString gCompanyName;
inline QString gCompanyName2;
inline QString gHospAddress;
inline QString gHospContact;
inline QString gRIVPrefix;
inline QString gPOPrefix;
inline QString gJOPrefix;
inline QString gCAPrefix;
inline QString gPrefixSeparator;
inline std::int16_t gYearLength = 0;
inline QString gAssetTagSeparator;
inline bool gUseClientCodeAssetPrefix = false;
inline std::int16_t gAssetSeriesLength = 0;
inline std::int16_t gShowCountSheetByCategory = 0;
inline QString gPropertyCustodianName;
inline QString gNotedByName;
inline QString gCheckedByName;
inline QString gReviewedByName;
inline QString gApprovedByName;
inline QString gReceivingOfficerName;
inline QString gValidatingOfficerName;

// Feature switches (ProgramSetting of the main window)
inline bool gShowTransferButton = false;      // "6"
inline bool gShowRepairButton = false;        // "7"
inline bool gUseInventoryMasters = false;     // "14"
inline bool gUseDateEntryReports = false;     // "17"
inline bool gShowReceiveItemFrom = false;     // "18"
inline bool gGeneralPropertyCount = false;    // "19"
inline bool gUseTextDepartment = false;       // "21"
inline bool gEditAllAssetFields = false;      // "22"
inline bool gRequireRRNumber = false;         // "23"
inline bool gEnableAssetImages = false;       // "24"
inline bool gDocNoWithYear = false;           // "25"
inline bool gWarrantyAlert = false;           // "26"
inline bool gPOApproverSelection = false;     // "27"
inline bool gSeparateJobOrderSeries = false;  // "28"
inline bool gSetting29 = false;               // "29"
inline bool gUseExternalViewer = false;       // "30"
inline bool gUseIARWorkflow = false;          // "31"
inline bool gShowPARReport = false;           // "35"
inline bool gPadPropertySeries = false;       // "36"
inline bool gDocNoWithMonth = false;          // "38"
inline bool gYearlyPropertySeries = false;    // "39"
inline bool gAllowManualRRWithoutPO = false;  // "40"
inline bool gSetting41 = false;               // "41"
inline bool gPrintPropertyTags = false;       // always True once the main window loads
inline QString gSetting16Value;               // value of "16"
inline QString gSettingQSF;                   // "True" or "False"

// Access flags (SetUserAccess of the main window)
inline bool gCanDeleteMasterItem = false;     // "15"
inline bool gCanUpdateAssetStatus = false;    // "34"

// Report hand-over
inline QString gReportsPath;        // the program folder followed by "\Reports"
inline std::shared_ptr<reporting::Report> gReport; // the loaded report; released after use
inline bool gReportLoaded = false;
inline QString gReportTitle;
inline QString gReportFile;
inline bool gReportProceed = false;
inline bool gExportReport = false;
inline QString gDateFrom;
inline QString gDateTo;
inline QString gReportSortOrder;
inline QString gReportSortBy;
inline QString gReportStatusList;
inline QString gTagPrintError;

// Hand-over between windows
inline QString gRIVCheckFlag;
inline bool gManualPosting = false;
inline QString gPendingRequestNo;
// The department request a requisition is being raised from: the same value
// as gPendingRequestNo, under the name the requisition windows use.
inline QString& gRequestControlNum = gPendingRequestNo;
inline QString gPOEntryMode;
inline QString gPONumber;
inline QString gPOType;
// The order list's hand-over to the order entry window, under the names the
// order windows use: "ADD" or "EDIT", the order chosen for Edit and its type.
inline QString& gPOAction = gPOEntryMode;
inline QString& gSelectedPONum = gPONumber;
inline QString& gSelectedPOType = gPOType;
inline std::int16_t gGridSortColumn = 0;
inline std::int32_t gGridSortOrder = 0;

// Puts every value back to its start value (a new run; each test).
void resetProgramValues();
