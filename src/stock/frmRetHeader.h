#pragma once
#include "ui/form.h"

class QGroupBox;
class QLineEdit;
class QToolBar;
namespace controls {
class FlexGrid;
} // namespace controls

// "Purchase Returns": the list of purchase returns, from which they are
// entered, edited, posted to the stock card and cancelled. A child window of
// the main window.
class frmRetHeader : public ui::Form, public ui::DefaultInstance<frmRetHeader> {
    Q_OBJECT
public:
    frmRetHeader();

    QToolBar* Toolbar1;
    QGroupBox* fraPOList;
    QLineEdit* txtSupplier;
    controls::FlexGrid* gridCA;

    void Initialize_Grid();
    void Load_CAHeader();
    void Toolbar1_ButtonClick(const QString& key);

protected:
    void Form_Load() override;

private:
    QString selectedNumber() const;
    void PostReturn(const QString& number);
    void CancelReturn(const QString& number);
    void openEntry(const QString& trans, const QString& number);
};
