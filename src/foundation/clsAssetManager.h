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


    // ---- document series and line sequences ----------------------------------


    // ---- depreciation calculator and account details -------------------------


    // ---- property-tag printing -----------------------------------------------


    // ---- master-data pick lists ----------------------------------------------


    // ---- search-by-code look-ups ---------------------------------------------
    // The employee of that number (any status): Code = empnum, Description = EmpName.
    bool SearchEmp_byEmp(const QString& empNum);


    // ---- property-number builder ---------------------------------------------


protected:
    void setResultCode(int n, const QString& v) { if (n >= 1 && n <= 9) m_resultCode[n] = v; }
    void setDescription2(const QString& v) { m_description2 = v; }

private:
    std::array<QString, 10> m_resultCode{};
    QString m_description2;

    // ---- private state of the operations -------------------------------------


};
