/*
 * Shows the program's title and version above a progress bar that a timer fills from the moment
 * the window loads.
 */
#include "shell/frmSplash.h"

#include "ui/app.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash()
{
    setObjectName(QStringLiteral("frmSplash"));
    setCaption(QStringLiteral("RidovAdedu"));
    auto* layout = new QVBoxLayout(this);
    lblTitle = new QLabel(QStringLiteral("Fixed Asset Register"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont f = lblTitle->font();
    // The title is drawn at 1.6 times the inherited size, so a 10-point font becomes 16 points.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    lblTitle->setFont(f);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(QStringLiteral("Version ") + ui::programVersion(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(ProgressBar1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    // The timer is not single-shot: every 100 ms, for as long as it runs, the bar goes through its
    // full range again.
    connect(Timer1, &QTimer::timeout, this, [this] { Activate_ProgBar(); });
}

// Started on loading and not in the constructor, so that a window merely created does not tick.
void frmSplash::Form_Load() { Timer1->start(); }

QVariant frmSplash::Activate_ProgBar()
{
    ProgressBar1->setMinimum(0);
    ProgressBar1->setMaximum(1000);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // Emptied on each run; otherwise the list would grow by another 1001 entries per tick.
    values.clear();
    // Counting from 0 to 1000 inclusive makes 1001 entries, "Initial value0" to "Initial
    // value1000".
    values.reserve(1001);
    for (int i = 0; i <= 1000; ++i) {
        values << QStringLiteral("Initial value") + QString::number(i);
        ProgressBar1->setValue(i);
    }
    return {};
}
