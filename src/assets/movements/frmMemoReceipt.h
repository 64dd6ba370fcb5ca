#pragma once
// Issues and edits memorandum receipts: the receiving report lines with the
// receipt of their report and department; a line picked, the receipt's
// number, recipient, designation, date and remarks are typed, saved (over the
// rows of that report and department), printed, and a changed number is
// carried over to the transfers that cite the old one.
#include "ui/form.h"

#include <QString>

namespace controls { class DTPicker; class FlexGrid; }
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmMemoReceipt : public ui::Form, public ui::DefaultInstance<frmMemoReceipt> {
    Q_OBJECT
public:
    explicit frmMemoReceipt(QWidget* parent = nullptr);

    // Runs the search of the three search boxes and refills the list.
    void Load_MemoReceipt();

    QFrame* frameHeader = nullptr;
    QGroupBox* fraSearchOptions = nullptr;
    QLineEdit* txtDepartmentID = nullptr;
    QLineEdit* txtCANum = nullptr;
    QLineEdit* txtMemoNum = nullptr;
    QLineEdit* txtDepartment = nullptr;
    QPushButton* cmdDepartment = nullptr;
    QGroupBox* fraEntry = nullptr;
    QLineEdit* txtMN = nullptr;
    QLineEdit* txtRecipientID = nullptr;
    QLineEdit* txtRecipient = nullptr;
    QPushButton* cmdRecipient = nullptr;
    QLineEdit* txtDesignation = nullptr;
    controls::DTPicker* dtMemoDate = nullptr;
    QPlainTextEdit* txtRemarks = nullptr;
    controls::FlexGrid* gridMemo = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;

    // The values held beside the shown texts (what the last load put there).
    QString tagCANum, tagDepartmentID, tagMemoNum, tagMN, tagRecipientID;
    // "1" after a stored receipt was loaded for the selected line.
    QString MemoLoaded;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitMemoGrid();
    void ClearAllFields();
    void ClearEntryFields();
    void ClearRowMarkers();
    void DisableEntry();
    void EnableEntry();
    bool IsEntryBlank() const;
    void LoadMemoEntry(const QString& rr, const QString& dept);
    bool ValidateMemoEntry();
    bool CheckMemoNumber();
    bool SaveMemoReceipt();
    void PrintMemoReceipt(const QString& rr, const QString& dept);
    void selectLine();
    void departmentLookUp();
    void recipientLookUp();
    bool enterKey(QObject* box);
    void afterSave();
    bool lineSelected();

    void cmdEdit_Click();
    void cmdSave_Click(bool print);
    void cmdCancel_Click();
    void cmdClose_Click();
};
