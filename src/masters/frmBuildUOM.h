#pragma once
// The unit-of-measure master file: the units in which items are counted,
// searched by the beginning of their name; add and edit, no delete.
#include "ui/form.h"

#include <QString>
#include <array>

namespace controls { class FlexGrid; }
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class frmBuildUOM : public ui::Form, public ui::DefaultInstance<frmBuildUOM> {
    Q_OBJECT
public:
    explicit frmBuildUOM(QWidget* parent = nullptr);

    // The buttons, one array told apart by index (objectName "cmdAction_<index>").
    enum Action { actPrint = 0, actAdd = 1, actEdit = 2, actSave = 3, actCancel = 4, actExit = 5 };

    QLabel* lblTitle = nullptr;
    QLabel* lblNote = nullptr;
    QTabWidget* uomTab = nullptr;
    QLineEdit* txtUOM = nullptr;
    controls::FlexGrid* grdUOM = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtUOMID = nullptr;
    QLineEdit* txtUoMName = nullptr;
    QCheckBox* chkActive = nullptr;
    std::array<QPushButton*, 6> cmdAction{};

    bool UnitAddMode = false;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitUnitGrid();
    void LoadUnitList(const QString& text);
    void ClearUnitFields();
    bool SaveUnit();
    void cmdAction_Click(int index);
};
