#pragma once
#include "ui/form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace controls { class FlexGrid; }

// The default-data loader: lists a master table, replaces the list with the
// rows of its default-data file, lets the user correct cells in place and
// saves the grid into the test table tbTestInsert.
class frmDBManager : public ui::Form, public ui::DefaultInstance<frmDBManager> {
    Q_OBJECT
public:
    frmDBManager();

    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QLabel* Label1;
    QComboBox* cmbTables;
    controls::FlexGrid* dataGrid;
    QLineEdit* Text1;
    QPushButton* cmdLoad;
    QPushButton* cmdSave;
    QPushButton* cmdReset;
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QString m_file;     // the chosen table's default-data file
    int m_dataCols = 4;
    bool m_closingEditor = false;

    void cmbTables_Click();
    void listTable(const QString& choice);
    void resetGrid();
    void setUpGrid(const QStringList& headings);
    void cmdLoad_Click();
    void cmdSave_Click();
    void startEdit(const QString& typed);
    void commitEdit();
    void cancelEdit();
};
