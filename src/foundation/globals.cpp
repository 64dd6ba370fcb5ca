/*
 * Builds the two shared helper objects on demand and puts the program-wide values back to their
 * start state. Each object sits in a function-local static that exists from its first call, so no
 * order of static initialisation matters. The accessors fill an empty store and hand out a
 * reference, while the store keeps ownership. The full class headers are needed here, since the
 * stores create and destroy the objects.
 */
#include "foundation/globals.h"

#include "foundation/clsCommon.h"
#include "foundation/cls_global.h"

namespace {
std::unique_ptr<clsCommon>& commonStore()
{
    static std::unique_ptr<clsCommon> c;
    return c;
}

std::unique_ptr<cls_global>& lookupStore()
{
    static std::unique_ptr<cls_global> l;
    return l;
}
} // namespace

cls_global& gLookup()
{
    if (!lookupStore())
        lookupStore() = std::make_unique<cls_global>();
    return *lookupStore();
}

clsCommon& gCommon()
{
    if (!commonStore())
        commonStore() = std::make_unique<clsCommon>();
    return *commonStore();
}

void resetProgramValues()
{
    // These three are borrowed pointers: clearing them neither closes the connection nor deletes
    // an object.
    gConn = nullptr;
    gUser = nullptr;
    gFSO = nullptr;
    gSQL.clear();
    gRsShared.close();
    gLoopIndex = 0;
    // Destroys the look-up object, so a reference taken from gLookup() earlier must not be used
    // afterwards; the next call builds a fresh one.
    lookupStore().reset();

    gEmployeeCode.clear(); gRightCode1.clear(); gRightCode2.clear(); gClientName.clear();
    gServerDateTime.clear(); gServerDate.clear(); gServerDate2.clear();

    gCompanyName.clear(); gCompanyName2.clear(); gHospAddress.clear(); gHospContact.clear();
    gRIVPrefix.clear(); gPOPrefix.clear(); gJOPrefix.clear(); gCAPrefix.clear(); gPrefixSeparator.clear();
    gYearLength = 0; gAssetTagSeparator.clear(); gUseClientCodeAssetPrefix = false; gAssetSeriesLength = 0;
    gShowCountSheetByCategory = 0;
    gPropertyCustodianName.clear(); gNotedByName.clear(); gCheckedByName.clear(); gReviewedByName.clear();
    gApprovedByName.clear(); gReceivingOfficerName.clear(); gValidatingOfficerName.clear();

    gShowTransferButton = gShowRepairButton = gUseInventoryMasters = gUseDateEntryReports = false;
    gShowReceiveItemFrom = gGeneralPropertyCount = gUseTextDepartment = gEditAllAssetFields = false;
    gRequireRRNumber = gEnableAssetImages = gDocNoWithYear = gWarrantyAlert = gPOApproverSelection = false;
    gSeparateJobOrderSeries = gSetting29 = gUseExternalViewer = gUseIARWorkflow = gShowPARReport = false;
    gPadPropertySeries = gDocNoWithMonth = gYearlyPropertySeries = gAllowManualRRWithoutPO = gSetting41 = false;
    gPrintPropertyTags = false;
    gSetting16Value.clear(); gSettingQSF.clear();
    gCanDeleteMasterItem = gCanUpdateAssetStatus = false;

    // Gives up this share of the report; it lives on while another shared_ptr holds it.
    gReportsPath.clear(); gReport.reset(); gReportLoaded = false; gReportTitle.clear(); gReportFile.clear();
    gReportProceed = false; gExportReport = false; gDateFrom.clear(); gDateTo.clear();
    gReportSortOrder.clear(); gReportSortBy.clear(); gReportStatusList.clear(); gTagPrintError.clear();

    // gRequestControlNum, gPOAction, gSelectedPONum and gSelectedPOType are references to texts
    // cleared here, so they empty as well.
    gRIVCheckFlag.clear(); gManualPosting = false; gPendingRequestNo.clear(); gPOEntryMode.clear();
    gPONumber.clear(); gPOType.clear(); gGridSortColumn = 0; gGridSortOrder = 0;
}
