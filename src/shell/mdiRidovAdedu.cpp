#include "shell/mdiRidovAdedu.h"

#include "db/procedures.h"
#include "foundation/clsProgramSetting.h"
#include "foundation/clsUserAccess.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "logon/clsCurrentUser.h"
#include "shell/frmCenter.h"
#include "ui/app.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {
openers::Registrar opener(QStringLiteral("mdiRidovAdedu"), [](const QVariantMap&) { mdiRidovAdedu::instance().showWindow(); });

QTimer* timer(QObject* parent, const QString& name, int interval)
{
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    t->setInterval(interval);
    return t;
}
} // namespace

mdiRidovAdedu::mdiRidovAdedu()
{
    setObjectName(QStringLiteral("mdiRidovAdedu"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    MDIClient = new QMdiArea(this);
    MDIClient->setObjectName(QStringLiteral("MDIClient"));
    MDIClient->setBackground(QColor(0x5B, 0x6E, 0x7F));
    setCentralWidget(MDIClient);

    Toolbar1 = new QToolBar(QStringLiteral("Tool bar"), this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    addToolBar(Toolbar1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(true);
    Panel1 = new QLabel(StatusBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QLabel(StatusBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    for (QLabel* p : { Panel1, Panel2 }) {
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        p->setContentsMargins(4, 0, 4, 0);
    }
    StatusBar1->addWidget(Panel1);
    StatusBar1->addWidget(Panel2, 1);
    setStatusBar(StatusBar1);

    tmrCheckRIV = timer(this, QStringLiteral("tmrCheckRIV"), 5000);
    Timer1 = timer(this, QStringLiteral("Timer1"), 5000);
    Timer2 = timer(this, QStringLiteral("Timer2"), 500);
}

mdiRidovAdedu::~mdiRidovAdedu()
{
    if (openers::mdiArea() == MDIClient)
        openers::setMdiArea(nullptr);
    frmCenter::release();
}

bool mdiRidovAdedu::isOpen() { return exists() && instance().isVisible(); }

QString mdiRidovAdedu::panelText(int panel) const { return panel == 1 ? Panel1->text() : Panel2->text(); }

void mdiRidovAdedu::showWindow()
{
    if (const QScreen* s = QGuiApplication::primaryScreen(); s && !m_loaded)
        resize(s->availableGeometry().size());
    openers::setMdiArea(MDIClient);
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    showMaximized();
    raise();
    activateWindow();
}

void mdiRidovAdedu::Form_Load()
{
    try {
        SaveUserLog(QStringLiteral("Login User : ") + gEmployeeCode);
        Panel1->setFixedWidth(qMax(0, ui::twipsToPixelsX(ui::widthTwips(this) - 2000)));
        Panel1->setText(gEmployeeCode + QStringLiteral(" - ") + vb::ProperCase(gUser ? gUser->employeename() : QString()));
        Panel2->setText((QStringLiteral("Server : ") + (gUser ? gUser->ServerName() : QString())).toUpper());
        setWindowTitle(QStringLiteral("Dizod Udive dor Izirevized Ovirer - ") + gCompanyName2 + QStringLiteral(" ver.") +
                       ui::programVersion());
        frmCenter::instance().showInside(MDIClient);
        ProgramSetting();
        SetUserAccess();
        CheckMaintenanceDue();
        if (gWarrantyAlert)
            CheckWarrantyEnd();
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical, ui::appTitle() + QStringLiteral(".Main Form Load Error."));
    }
}

void mdiRidovAdedu::ProgramSetting()
{
    clsProgramSetting settings;
    settings.LoadProgamSetting();
    gUseInventoryMasters = settings.CanAccess(QStringLiteral("14"));
    gSetting16Value = settings.programSettingvalue(QStringLiteral("16"));
    gShowRepairButton = settings.CanAccess(QStringLiteral("7"));
    gShowTransferButton = settings.CanAccess(QStringLiteral("6"));
    gUseDateEntryReports = settings.CanAccess(QStringLiteral("17"));
    gSettingQSF = settings.CanAccess(QStringLiteral("QSF")) ? QStringLiteral("True") : QStringLiteral("False");
    gGeneralPropertyCount = settings.CanAccess(QStringLiteral("19"));
    gPrintPropertyTags = true;
    gShowReceiveItemFrom = settings.CanAccess(QStringLiteral("18"));
    gUseTextDepartment = settings.CanAccess(QStringLiteral("21"));
    gEditAllAssetFields = settings.CanAccess(QStringLiteral("22"));
    gRequireRRNumber = settings.CanAccess(QStringLiteral("23"));
    gEnableAssetImages = settings.CanAccess(QStringLiteral("24"));
    gDocNoWithYear = settings.CanAccess(QStringLiteral("25"));
    gWarrantyAlert = settings.CanAccess(QStringLiteral("26"));
    gPOApproverSelection = settings.CanAccess(QStringLiteral("27"));
    gSeparateJobOrderSeries = settings.CanAccess(QStringLiteral("28"));
    gSetting29 = settings.CanAccess(QStringLiteral("29"));
    gUseExternalViewer = settings.CanAccess(QStringLiteral("30"));
    gUseIARWorkflow = settings.CanAccess(QStringLiteral("31"));
    gShowPARReport = settings.CanAccess(QStringLiteral("35"));
    gPadPropertySeries = settings.CanAccess(QStringLiteral("36"));
    gDocNoWithMonth = settings.CanAccess(QStringLiteral("38"));
    gYearlyPropertySeries = settings.CanAccess(QStringLiteral("39"));
    gAllowManualRRWithoutPO = settings.CanAccess(QStringLiteral("40"));
    gSetting41 = settings.CanAccess(QStringLiteral("41"));
}

void mdiRidovAdedu::SetUserAccess()
{
    clsUserAccess access;
    access.LoadSettings(gEmployeeCode.trimmed());
    gCanDeleteMasterItem = access.CanAccess(QStringLiteral("15"));
    tmrCheckRIV->stop();
    Timer1->stop();
    Timer2->stop();
    gCanUpdateAssetStatus = access.CanAccess(QStringLiteral("34"));
}

void mdiRidovAdedu::CheckMaintenanceDue()
{
    // The maintenance schedules live with the maintenance windows; a server
    // without them has nothing due.
    if (!db::ProcedureRegistry::find(QStringLiteral("spFA_CheckMaintenanceDate")))
        return;
    const db::Recordset rs = gConn->callProcedure(QStringLiteral("RidovAdedu..spFA_CheckMaintenanceDate"), { gServerDate });
    if (rs.recordCount() > 0)
        openers::open(QStringLiteral("frmAlarm"), { { QStringLiteral("alertName"), QStringLiteral("MAINTENANCE") } });
}

void mdiRidovAdedu::CheckWarrantyEnd()
{
    // Warranty ends no more than four month boundaries back from today, later ones included.
    const QString sql = QStringLiteral("SELECT COUNT(a.RecordNumber) FROM tbFAAssetManager a CROSS JOIN (SELECT ? AS Today) t "
                                       "WHERE a.WarrantyEnd IS NOT NULL AND %1 <= 4")
                            .arg(gConn->dialect().monthDiff(QStringLiteral("a.WarrantyEnd"), QStringLiteral("t.Today")));
    const qint64 n = gConn->scalar(sql, { gConn->serverNow().date() }).toLongLong();
    if (n > 0)
        openers::open(QStringLiteral("frmAlarm"), { { QStringLiteral("alertName"), QStringLiteral("WARRANTYEND") } });
}

void mdiRidovAdedu::Form_Unload()
{
    try {
        SaveUserLog(QStringLiteral("Logout User : ") + gEmployeeCode);
    } catch (const std::exception&) {
        // The window closes even when the line cannot be written.
    }
}

void mdiRidovAdedu::closeEvent(QCloseEvent* e)
{
    if (m_loaded) {
        m_loaded = false;
        Form_Unload();
    }
    if (openers::mdiArea() == MDIClient)
        openers::setMdiArea(nullptr);
    e->accept();
}
