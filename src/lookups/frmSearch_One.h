#pragma once
// The generic search window behind every pick list: it shows the rows of a
// list definition, searches again on every change the user makes to the
// search box, sorts by a clicked heading and hands the chosen row back
// column by column.
#include "controls/flexgrid.h"
#include "foundation/picklist.h"
#include "ui/form.h"

#include <QString>
#include <QVariantMap>
#include <array>
#include <cstdint>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmSearch_One : public ui::Form, public ui::DefaultInstance<frmSearch_One> {
    Q_OBJECT
public:
    explicit frmSearch_One(QWidget* parent = nullptr);

    // ---- settings (kept between uses of one window object) ------------------
    QString SearchCaption;
    QString Criteria;
    // The list: query, fixed filter and its values, match form, order, headings.
    picklist::List ListDefinition;
    // Widths of result columns 1 to 9 in twips; 0 gives the default width.
    std::int16_t Col1 = 0, Col2 = 0, Col3 = 0, Col4 = 0, Col5 = 0, Col6 = 0, Col7 = 0, Col8 = 0, Col9 = 0;
    QString ShowMain;
    QString MainType;
    QString IsRIVItemSearch; // "True" or "False"
    QString byStatus;        // kept, not used
    bool Kpressed = false;   // the search box was typed into

    // Takes a list definition: the list itself, and the caption, widths,
    // maintenance button and specification flag it gives.
    void setList(const picklist::List& list);
    std::int16_t colSetting(int column) const;
    void setColSetting(int column, std::int16_t twips);

    // ---- results --------------------------------------------------------------
    QString ResultCode1() const { return m_result[1]; }
    QString ResultCode2() const { return m_result[2]; }
    QString ResultCode3() const { return m_result[3]; }
    QString ResultCode4() const { return m_result[4]; }
    QString ResultCode5() const { return m_result[5]; }
    QString ResultCode6() const { return m_result[6]; }
    QString ResultCode7() const { return m_result[7]; }
    QString ResultCode8() const { return m_result[8]; }
    QString ResultCode9() const { return m_result[9]; }
    QString ResultCodeN(int column) const { return column >= 1 && column <= 9 ? m_result[column] : QString(); }
    QString ResultCode() const { return m_resultCode; }
    QString ResultAddress() const { return m_resultCode; }
    QString ResultCodeDesc() const { return m_resultCodeDesc; }
    QString ResultCodeVAdd() const { return QString(); }
    bool Valid() const { return m_valid; }
    picklist::Pick pick() const;

    // ---- controls ---------------------------------------------------------------
    QFrame* shpTitle = nullptr;
    QLabel* imgTitle = nullptr;
    QLabel* lblSTitle = nullptr;
    QLabel* lblHospital = nullptr;
    QLineEdit* txtSearchStr = nullptr;
    QGroupBox* fraDispWinFrame = nullptr;
    controls::FlexGrid* grdDispWindow = nullptr;
    QLabel* lblTotalCap = nullptr;
    QLabel* lblTotal = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdMaintenance = nullptr;

    // The most rows one search shows; the count shows every row found.
    static constexpr int MaxRows = 500;
    // The master-file window a maintenance type opens; empty for none.
    static QString maintenanceWindow(const QString& mainType);

    // Searches the list with the current Criteria.
    void SearchList();
    // Readies the window for one showing of `list`: results and maintenance
    // settings of earlier showings are cleared first.
    void prepareShow(const picklist::List& list, const QString& criteria);
    // lblTotal's text: the count, or "500 of N shown — type more to narrow".
    static QString totalText(int shown, int total);
    // Closing in any way but Select clears the results as Cancel does.
    void done(int r) override;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QSize sizeHint() const override;

private:
    std::array<QString, 10> m_result{};
    QString m_resultCode;
    QString m_resultCodeDesc;
    bool m_valid = false;
    // The sort the server applies (a heading clicked on a list that shows
    // only part of its rows), and how many rows are shown of how many found.
    picklist::Sort m_sort;
    int m_shown = 0;
    int m_total = 0;

    bool loadList();
    void clearCancelled();

    void cmdSelect_Click();
    void cmdCancel_Click();
    void cmdMaintenance_Click();
    void sortByHeading(int column);
    void showCurrentRowText();
    // The item master's specification of an item (picks with IsRIVItemSearch).
    static QString itemSpecification(const QString& itemCode);
    // What the department window's section page starts with (maintenance type "6").
    static QVariantMap sectionDepartmentArgs();
};
