#pragma once
// The data-access service object through which windows look things up, open
// pick lists, draw document numbers, build property numbers and print tags.
// Each window keeps its own instance; results come back in the members below,
// and a member that an operation does not fill keeps what was there.
#include "db/connection.h"
#include "db/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <cstdint>
#include <optional>

class QWidget;

class clsAssetManager {
public:
    // ---- result members ------------------------------------------------------
    QString Field1, Field2, Field3; // the three unnamed public fields
    QString injectString;
    bool Found = false;
    QString Description;
    QString Code;
    double Depreciation = 0;
    std::int16_t Life = 0;

    // Descriptio2n is write-only and Description2 read-only: one storage.
    void setDescriptio2n(const QString& v) { m_description2 = v; }
    QString Description2() const { return m_description2; }
    // Code2 is the same storage as ResultCode2.
    QString Code2() const { return m_resultCode[2]; }
    void setCode2(const QString& v) { m_resultCode[2] = v; }
    QString ResultCode1() const { return m_resultCode[1]; }
    QString ResultCode2() const { return m_resultCode[2]; }
    QString ResultCode3() const { return m_resultCode[3]; }
    QString ResultCode4() const { return m_resultCode[4]; }
    QString ResultCode5() const { return m_resultCode[5]; }
    QString ResultCode6() const { return m_resultCode[6]; }
    QString ResultCode7() const { return m_resultCode[7]; }
    QString ResultCode8() const { return m_resultCode[8]; }
    QString ResultCode9() const { return m_resultCode[9]; }
    QString ResultCode(int n) const { return (n >= 1 && n <= 9) ? m_resultCode[n] : QString(); }

    // ---- value look-ups ------------------------------------------------------
    // One value of an item or of a register row; keys are trimmed. None of
    // them writes a result member other than the one it names.

    // The named column of the item's tbFAMaster row as text ("" when there is
    // no row; a NULL as "", or "0" for a numeric column). Only a column of the
    // item master is accepted: any other name is refused with an error.
    QString GetItemMasterSingleValue(const QString& itemCode, const QString& columnName);
    // The item's model ("" when missing).
    QString GetItemModel(const QString& itemCode);
    // True when the register row has a monthly depreciation above 0.
    bool IsExistDeprn(const QString& recordNumber);
    // The row's monthly depreciation (NULL as 0; 0 without a row), also into Depreciation.
    double SearchDeprn(const QString& recordNumber);
    // True when the register row has a life above 0.
    bool IsExistLife(const QString& recordNumber);
    // The row's life in years (NULL as 1; 0 without a row), also into Life.
    std::int16_t SearchLife(const QString& recordNumber);
    // The life of the row's account, reached through its item (1 when the
    // item, the account or its life is missing; 0 without a row), also into Life.
    std::int16_t SearchLifeMaster(const QString& recordNumber);
    // The register's highest property number plus one, 20 digits zero-filled.
    QString SearchNewPropertyNumber(const QString& unused = QString());
    // The depreciation scheme of the row's account ("SL" when missing).
    QString SearchDepScheme(const QString& recordNumber);


    // ---- repair, transfer and asset pick lists -------------------------------
    // Pick lists over the register: True when a row was picked, its property
    // number (status: its name and code) in Code.
    bool BrowseRepairAll(const QString& criteria);
    bool BrowseRepairPropNum(const QString& criteria, const QString& unused = QString());
    bool BrowseRepairUserId(const QString& criteria, const QString& employeeId);
    bool BrowseTransferUserId(const QString& criteria, const QString& employeeId);
    bool BrowseTransferDept(const QString& criteria, const QString& departmentCode);
    bool BrowsePropNum(const QString& criteria);
    // Outside repairs waiting for a job order; Code, Description and ResultCode1 to 5.
    bool BrowsePostedRepairPropNum(const QString& criteria, const QString& number);
    bool BrowseAssetStatus(const QString& criteria);
    // Look-ups by property number (those of the item list by a listed one) or
    // by repair request serial: Code and Description, True when found.
    bool SearchRepairItem(const QString& propNum);
    bool SearchRepairDept(const QString& propNum, const QString& unused = QString());
    bool SearchRepairEmp(const QString& propNum);
    bool SearchRepairRemarks(const QString& serial);
    bool SearchRepairDepartment(const QString& serial);
    bool SearchRepairEmployee(const QString& serial);
    bool SearchAM_Dept(const QString& propNum, const QString& unused = QString());
    bool SearchAM_Emp(const QString& propNum);
    bool SearchAM_Item(const QString& propNum);

protected:
    // Where a picked column goes (ResultCode2 is Code2).
    enum class PickTo { Code, Description, Description2, ResultCode1, ResultCode2, ResultCode3, ResultCode4,
                        ResultCode5, ResultCode6, ResultCode7, ResultCode8, ResultCode9 };
    struct PickCopy {
        PickTo to;
        int column;
    };
    // Copies the picked row's columns (1 to 9; empty ones when nothing was picked).
    void takePick(const std::array<QString, 10>& columns, std::initializer_list<PickCopy> copies);

public:

    // ---- document series and line sequences ----------------------------------
    // Issues the next number of a document series ("REQUEST", "ORDER",
    // "JOBORDER", "RECEIVE") zero-filled to the series' width, and advances
    // the series, atomically and inside the caller's transaction when one is
    // open. The second argument is not used.
    QString RecheckLastTrans(const QString& transName, std::int32_t unused = 0);
    // The series' stored next number as plain text; "1" when it has no row.
    QString GetLastTransaction(const QString& transName);
    // The next line sequence: the year of the log-on date followed by the
    // counter plus one. They only read; the caller advances the counter with
    // spFA_IncrementSequence in the same transaction, which keeps the pair
    // from being drawn twice by two workstations.
    QString GetAuto_RIVSequence();
    QString GetAuto_POSequence();
    QString GetAuto_CASequence();
    bool CheckExistPR(const QString& rivNum);
    bool CheckExistPO(const QString& poNum);
    bool CheckExistCA(const QString& caNum);
    // The full number of a new requisition ("REQUEST"), order ("ORDER",
    // "JOBORDER") or receiving report ("RECEIVE"): prefix, year and month
    // parts as the general and program settings say, then the series drawn
    // with RecheckLastTrans. The year and month are those of the server date
    // on which the series was drawn.
    QString NewDocumentNumber(const QString& transName);
    // The parts of a document number joined: the prefix and the separator
    // when the prefix is not empty, the last `yearLength` digits of the year
    // and the separator, the two-digit month and the separator, the series.
    static QString ComposeDocumentNumber(const QString& prefix, const QString& separator, bool withYear,
                                         int yearLength, bool withMonth, const QDate& date, const QString& series);
    // The server date on which this instance last drew a series number.
    QDate SeriesDrawDate() const { return m_seriesDrawDate; }

private:
    QDate m_seriesDrawDate;

public:


    // ---- depreciation calculator and account details -------------------------
    // Loads the account's depreciation mode, life and salvage value into the
    // instance; False, silently, when anything fails.
    bool GetAcctDetails(const QString& accountCode);
    // One period's depreciation of a register asset: mode "A" per year, "M"
    // per month, by the scheme of the asset's account ("SL", "DB", "DD"),
    // rounded to the cent; 0 (with a message) when it cannot be computed, 0
    // for a non-depreciable account. A stored monthly figure stands as the
    // month and gives the year (depreciation::unitFigures). `baseAmount` is
    // the book value at the start of the year for the declining schemes.
    db::Currency GetDepreciation(const QString& recordNumber, const QString& mode, db::Currency baseAmount,
                                 const QVariant& unused, db::Currency cost, const QString& accountCode);

private:
    QString m_acctDepMode;
    QString m_acctLife;
    QString m_acctSalvage;
    bool m_acctNonDepreciable = false;

public:


    // ---- property-tag printing -----------------------------------------------
    // Prints one property tag straight to the printer. `window` holds the
    // barcode picture as a child named "BarCodeWiz", whose members Barcode,
    // Picture and Height are read by name. True when the tag was printed;
    // after an error False, with the error's text in gTagPrintError.
    bool PrintPropertyTag(const QString& propName, const QString& deptName, QWidget* window, const QString& major,
                          const QString& datePurchased, const QString& supplier, const QString& location,
                          std::int16_t fontSize, std::int16_t marginLeft, std::int16_t symbology,
                          const QString& fontName, bool bold);


    // ---- master-data pick lists ----------------------------------------------
    // Each opens the search window from the text typed in the calling box and
    // returns True when a row was picked; the picked columns land in Code,
    // Description, Code2, Description2 and ResultCode3 to 9 as each list says.
    bool BrowsePostedrr_FromInventory(const QString& criteria);
    bool BrowseCA_forReturn(const QString& supplierKey, const QString& criteria);
    // The withdrawals a return of issued items can be made from.
    bool BrowseWD_forReturn(const QString& criteria);
    bool BrowsePostedJO(const QString& criteria);
    bool BrowseDepartment(const QString& criteria);
    bool BrowsePayrollSection(const QString& criteria);
    bool BrowsePayrollDepartment(const QString& criteria);
    bool BrowsePassUser(const QString& criteria);
    bool BrowseRequisitioners(const QString& criteria);
    bool BrowseItemCode(const QString& criteria, bool fromInventory, const QString& itemType = QString(),
                        bool isRIVItemSearch = false);
    bool BrowseAccountCode(const QString& criteria);
    bool BrowseMajorCode(const QString& criteria);
    bool BrowseEmployee(const QString& criteria);
    bool BrowseDepartmentS(const QString& criteria, const QString& unused = QString());
    bool BrowseSection(const QString& criteria, const QString& mode, const QString& parentDepartment);
    bool BrowseUOM(const QString& criteria, bool fromInventory);
    bool BrowseSupplier(const QString& criteria, const QString& unused = QString());
    bool BrowseManfacturer(const QString& criteria);
    bool BrowsePeriod(const QString& criteria);
    bool BrowsePropNumItemName(const QString& criteria);
    bool BrowseRRtype(const QString& criteria);

    // ---- search-by-code look-ups ---------------------------------------------
    // A code turned into its name: True with the row's code in Code and its
    // name in Description; False with both emptied. Keys are trimmed (not
    // SearchUOM's); a blank key finds nothing.
    bool SearchEmp_byEmp(const QString& empNum);

    bool SearchDept_byEmp(const QString& employeeNumber);  // the employee's department
    bool SearchPos_byEmp(const QString& employeeNumber);   // the employee's position
    // A department of vw_department; the second text is not used.
    bool SearchDept_byDeptID(const QString& departmentCode, const QString& settingValue = QString());
    bool SearchSect_bySectID(const QString& sectionCode);  // a section of tbFADepartment
    bool SearchAccount(const QString& accountCode);        // an account code
    bool SearchMajorCategory(const QString& majorCode);    // a major category
    // A supplier of vw_supplier; the second value is not used.
    bool SearchSupplier(const QString& supplierID, const QString& unused = QString());
    // An active item of the item master, with ResultCode1 = specification,
    // Code2 = account code, ResultCode3 = major code; or, with fromInventory,
    // an item of the store's master, the three emptied. Not found: only Code
    // and Description are emptied.
    bool SearchItem(const QString& itemCode, bool fromInventory);
    // A unit whose ID equals the key (not trimmed) or, from the program's own
    // units, whose name ends with it; an ID match comes first.
    bool SearchUOM(const QString& key, bool fromInventory);
    // The item's unit: Code = its UomID, Description = the unit's name.
    bool SearchUOMbyItem(const QString& itemCode);
    // A program user of the log-on store: Code = ID, Description = full name.
    bool SearchPassUser(const QString& employeeID);

    // The account's life in years as text ("0" when NULL, "1" without a row).
    QString SearchLifeByAccount(const QString& accountCode);
    // The account's non-depreciable flag (False without a row).
    bool CheckNonDepreciable(const QString& accountCode);
    // The item's type ("1", "2", or "" when NULL or missing); empties Code
    // and Description in every case.
    QString SearchItemType(const QString& itemCode);
    // The next item code: the highest code plus one (1 for an empty master).
    // Every stored code must be a whole number; otherwise an error is thrown.
    std::int32_t Get_NextItemCode();
    // The same on a given connection (a save's own, inside its transaction).
    static std::int32_t Get_NextItemCode(db::Connection& c);
    // The item's specification (key not trimmed); a failure is shown and
    // answers "".
    QString GetItemSpecification(const QString& itemCode);
    // The store item's name ("" without a row).
    QString SearchAssetFrominventory(const QString& itemID);
    // The name of a unit of the program's own units; an empty value without a row.
    QVariant SearchUOMFromInventory(const QString& unitID);


    // ---- property-number builder ---------------------------------------------
    // Proposes a property number from the active fields of TBFABUILDPROPTAG.
    // Inside a transaction it first waits for any other workstation taking a
    // number of the same account, so that the proposal is the number the
    // following IncDecreSeries takes.
    QString GenerateItemTag(const QString& accountCode, const QString& departmentId, const QString& dateAcquired,
                            const QString& seriesOverride, const QString& itemText);
    // Mode "I" takes the account's next property series (adds one to its
    // PropertyCount), any other mode gives one back. Returns the count after
    // the change (0 when the account has no row). When this instance proposed
    // a per-account number that another workstation has taken meanwhile, the
    // take is refused with an error, so that no number is issued twice.
    std::int64_t IncDecreSeries(const QString& mode, const QString& accountCode);
    // The property-number format: the active fields of TBFABUILDPROPTAG in
    // their order, read on `c` once for the many numbers of one post.
    struct PropertyTagFormat {
        QStringList fields; // field IDs
    };
    static PropertyTagFormat ReadPropertyTagFormat(db::Connection& c);
    // The property number of `series` in `format`, as GenerateItemTag builds it.
    static QString ComposeItemTag(const PropertyTagFormat& format, const QString& accountCode, const QString& departmentId,
                                  const QString& dateAcquired, const QString& series, const QString& itemText);
    // The register-wide series (setting "19") counts on from this: for
    // client "WQS" the highest numeric property number ("56010" and "55001"
    // left out), for every other client the highest record number; none
    // when the register has no such number.
    static std::optional<std::int64_t> GeneralSeriesHighest(db::Connection& c);
    // That series' next number after `highest` ("1" after none), as a
    // property number's series (for every client but "WQS" padded when
    // padding is on).
    static QString GeneralSeriesNext(std::optional<std::int64_t> highest);
    // A per-account series as a property number's series: zero-filled to
    // the configured width when padding is on.
    static QString AccountSeriesText(std::int64_t series);
    // The field pick list of the property-tag format editor: "True" when a
    // field was picked (its ID in Code), else "False".
    QString searchPropertyTagFormats(const QString& searchText);
    // "MONTHLY", "YEARLY", "OTHER" for 0, 1, 2; empty otherwise.
    QString getMaintenanceSequence(std::int16_t index);

private:
    QString propertySeries(const QString& accountCode, const QString& dateAcquired);
    QString m_proposedAccount;       // account of the last per-account proposal
    std::int64_t m_proposedCount = 0; // the count that proposal stands for

public:


protected:
    void setResultCode(int n, const QString& v) { if (n >= 1 && n <= 9) m_resultCode[n] = v; }
    void setDescription2(const QString& v) { m_description2 = v; }

private:
    std::array<QString, 10> m_resultCode{};
    QString m_description2;

    // ---- private state of the operations -------------------------------------


};
