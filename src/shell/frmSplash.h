#pragma once
#include "ui/form.h"

#include <QStringList>
#include <QVariant>

class QLabel;
class QProgressBar;
class QTimer;

// The splash window: a title and a progress bar that its timer runs.
class frmSplash : public ui::Form, public ui::DefaultInstance<frmSplash> {
    Q_OBJECT
public:
    frmSplash();
    // Runs the progress bar from 0 to 1000; returns an empty value.
    QVariant Activate_ProgBar();

    QLabel* lblTitle;
    QLabel* lblVersion;
    QProgressBar* ProgressBar1;
    QTimer* Timer1;
    QStringList values;

protected:
    void Form_Load() override;
};
