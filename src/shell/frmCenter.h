#pragma once
#include "ui/form.h"

#include <QPixmap>

class QLabel;
class QMdiArea;

// The background window of the main window: the installation's picture.
class frmCenter : public ui::Form, public ui::DefaultInstance<frmCenter> {
    Q_OBJECT
public:
    frmCenter();
    QLabel* picBackground;

    // Shows the picture as a frameless child window of the main window.
    void showInside(QMdiArea* mdi);

    // The picture, drawn for the given size.
    static QPixmap backgroundPicture(const QSize& size);

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    void place();
};
