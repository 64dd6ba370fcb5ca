/*
 * Builds a small window whose menu and tool bar lead to the same request commands: a tool bar
 * button triggers the matching menu action, and each request action ends in openRequestWindow,
 * which opens the target window by its name. The constructor creates the controls and connects the
 * actions; Form_Load then fills the status bar from the global gUser. User Settings takes its own
 * path, with two checks on the current user before its window opens. The registrar at the top
 * makes this window itself available by name.
 */
#include "shell/mfrmRequestsForm.h"

#include "foundation/toolbar.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/userRights.h"
#include "logon/clsCurrentUser.h"
#include "shell/mdiRidovAdedu.h"
#include "ui/app.h"
#include "ui/msgbox.h"
#include "ui/twips.h"
#include "ui/vb.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Registered during static initialisation. The caption is replaced only when the caller passes
// one; otherwise the window keeps the one it has.
openers::Registrar opener(QStringLiteral("mfrmRequestsForm"), [](const QVariantMap& args) {
    openers::showForm<mfrmRequestsForm>(args, false, [&](mfrmRequestsForm& f) {
        if (args.contains(QStringLiteral("Caption")))
            f.setCaption(args.value(QStringLiteral("Caption")).toString());
    });
});

QAction* namedAction(QObject* parent, const char* name, const QString& text)
{
    // The parent owns the action and deletes it with itself, so nothing here frees it.
    auto* a = new QAction(text, parent);
    a->setObjectName(QLatin1String(name));
    return a;
}
} // namespace

mfrmRequestsForm::mfrmRequestsForm()
{
    setObjectName(QStringLiteral("mfrmRequestsForm"));
    setCaption(QStringLiteral("Requests Form"));

    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuTrans = menuBar->addMenu(QStringLiteral("Transactions"));
    mnuTrans->setObjectName(QStringLiteral("mnuTrans"));
    mnuPurchReq = namedAction(this, "mnuPurchReq", QStringLiteral("Purchase request"));
    mnuRepReq = namedAction(this, "mnuRepReq", QStringLiteral("Repair Request"));
    mnuTransReq = namedAction(this, "mnuTransReq", QStringLiteral("Transfer Request"));
    mnuTrans->addActions({ mnuPurchReq, mnuRepReq, mnuTransReq });
    mnuSetting = namedAction(this, "mnuSetting", QStringLiteral("User Settings"));
    menuBar->addAction(mnuSetting);
    // The menu offers no exit: the item stays hidden and disabled.
    mnuExit = namedAction(this, "mnuExit", QStringLiteral("Exit"));
    mnuExit->setVisible(false);
    mnuExit->setEnabled(false);
    menuBar->addAction(mnuExit);

    // The first text of each pair is the key handed to Toolbar1_ButtonClick. A key changed here
    // must change there too, or its button does nothing.
    Toolbar1 = toolbar::make(this,
                             { { "PurchReq", "Purchase Request" }, { "RepReq", "Repair Request" },
                               { "TransReq", "Transfer Request" }, { "Exit", "Exit" } },
                             [this](const QString& key) { Toolbar1_ButtonClick(key); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    Panel1 = new QLabel(StatusBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(Panel1);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setMenuBar(menuBar);
    lay->addWidget(Toolbar1);
    // The stretch takes the spare height, which keeps the tool bar at the top and the status bar
    // at the bottom as the window grows.
    lay->addStretch(1);
    lay->addWidget(StatusBar1);
    setMinimumSize(ui::twipsToPixelsX(9600), ui::twipsToPixelsY(4000));
    resize(ui::twipsToPixelsX(9600), ui::twipsToPixelsY(6300));

    // Each request handler reads its action's text when it fires, so the message in
    // openRequestWindow names the command by its present label.
    connect(mnuPurchReq, &QAction::triggered, this,
            [this] { openRequestWindow(QStringLiteral("frmRIVHeader"), mnuPurchReq->text()); });
    connect(mnuRepReq, &QAction::triggered, this,
            [this] { openRequestWindow(QStringLiteral("frmAssetRepairRequest"), mnuRepReq->text()); });
    connect(mnuTransReq, &QAction::triggered, this,
            [this] { openRequestWindow(QStringLiteral("frmAssetTransferRequest"), mnuTransReq->text()); });
    connect(mnuSetting, &QAction::triggered, this, [this] { mnuSetting_Click(); });
}

void mfrmRequestsForm::Form_Load()
{
    // The panel takes the status bar's width less 2000 twips. On a narrower bar the difference is
    // negative and max turns it into 0, since a widget's minimum width can't be below zero.
    Panel1->setMinimumWidth(std::max(0, StatusBar1->width() - ui::twipsToPixelsX(2000)));
    Panel1->setText(vb::ProperCase(gUser ? gUser->employeename() : QString()));
}

void mfrmRequestsForm::keyPressEvent(QKeyEvent* e)
{
    // Returning here keeps Escape from the base class, and accepting the event stops Qt from
    // passing it on to a parent widget.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    ui::Form::keyPressEvent(e);
}

void mfrmRequestsForm::openRequestWindow(const QString& window, const QString& caption)
{
    // A false result from open leads to the message. Removing '&' drops a menu mnemonic mark: a
    // label "&Repair Request" would give "Repair Request is not available yet."
    if (!openers::open(window, { { QStringLiteral("Modal"), true }, { openers::kFromRequests, true } }))
        ui::MsgBox(QString(caption).remove(QLatin1Char('&')) + QStringLiteral(" is not available yet."),
                   ui::vbInformation);
}

void mfrmRequestsForm::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("PurchReq")) {
        mnuPurchReq->trigger();
    } else if (key == QLatin1String("RepReq")) {
        mnuRepReq->trigger();
    } else if (key == QLatin1String("TransReq")) {
        mnuTransReq->trigger();
    } else if (key == QLatin1String("Exit")) {
        Unload();
        ui::EndProgram();
    }
}

void mfrmRequestsForm::mnuSetting_Click()
{
    try {
        // A missing user and a failed check end in the same message. The order matters:
        // checkusersettings may be called only once gUser is known to be set.
        if (!gUser || !gUser->checkusersettings()) {
            ui::MsgBox(QStringLiteral("Wrong Password. Please Contact EDP."), ui::vbCritical | ui::vbOKOnly, ui::appTitle());
            return;
        }
        // A second condition, looked up by employee code: passing the user check alone doesn't
        // open the window. A std::exception from either check, from opening the window or from the
        // refresh after it ends in the message of the catch block.
        if (!HasUserSettingsRights(*gConn, gEmployeeCode)) {
            ui::MsgBox(QStringLiteral("You dont have rights for User Settings."), ui::vbCritical);
            return;
        }
        openers::open(QStringLiteral("frmUserSettings"), { { QStringLiteral("Modal"), true } });
        // A requester works without the main window, so this is for the rare
        // run in which both stand open.
        if (mdiRidovAdedu::isOpen() && mdiRidovAdedu::exists()
            && mdiRidovAdedu::instance().pubUserId() == gEmployeeCode)
            mdiRidovAdedu::instance().SetUserAccess();
    } catch (const std::exception&) {
        ui::MsgBox(QStringLiteral("Error Loading User Rights."), ui::vbCritical, QStringLiteral("Error loading user rights."));
    }
}
