#pragma once
// The data-access service object through which windows look things up, open
// pick lists, draw document numbers, build property numbers and print tags.
// Each window keeps its own instance; results come back in the members below,
// and a member that an operation does not fill keeps what was there.
#include <QString>
#include <array>
#include <cstdint>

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


    // ---- depreciation calculator and account details -------------------------


    // ---- property-tag printing -----------------------------------------------


    // ---- master-data pick lists ----------------------------------------------
    // Each opens the search window from the text typed in the calling box and
    // returns True when a row was picked; the picked columns land in Code,
    // Description, Code2, Description2 and ResultCode3 to 9 as each list says.
    bool BrowsePostedrr_FromInventory(const QString& criteria);
    bool BrowseCA_forReturn(const QString& supplierKey, const QString& criteria);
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


    // ---- property-number builder ---------------------------------------------


protected:
    void setResultCode(int n, const QString& v) { if (n >= 1 && n <= 9) m_resultCode[n] = v; }
    void setDescription2(const QString& v) { m_description2 = v; }

private:
    std::array<QString, 10> m_resultCode{};
    QString m_description2;

    // ---- private state of the operations -------------------------------------


};
