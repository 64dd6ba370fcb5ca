/*
 * Lets the user edit the hospital's name, address and contact and six signatories, and registers
 * the opener through which the form is shown by name. On a first run the opener checks the user's
 * access before showing anything and then brings the form to the front. Form_Load fills the boxes
 * from the stored settings and looks up the signatories' names from their IDs. Saving writes the
 * settings and a log entry in one transaction, reloads the program's hospital details and closes
 * the form.
 */
#include "shell/mfrmMainProgSettings.h"

#include "db/connection.h"
#include "foundation/clsAssetManager.h"
#include "foundation/clsUserAccess.h"
#include "foundation/formopen.h"
#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/mod_Main.h"
#include "logon/clsCurrentUser.h"
#include "shell/generalsettings_data.h"
#include "shell/mdiRidovAdedu.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Start-up opens the window when the settings were never saved, but only for
// a user who holds the General Setting access code; for anyone else nothing
// opens and the next start-up asks again.
bool mayOpenFirstRun()
{
    // Access is loaded here from the current employee code. Any exception counts as no access, so
    // a failed lookup at start-up keeps the window closed without showing an error.
    try {
        clsUserAccess access;
        access.LoadSettings(gEmployeeCode.trimmed());
        return access.CanAccess(QStringLiteral("6"));
    } catch (const std::exception&) {
        return false;
    }
}

// This namespace-scope object is constructed during static initialisation, before main, so the
// lambda must rely on other globals only when it is called.
openers::Registrar opener(QStringLiteral("mfrmMainProgSettings"), [](const QVariantMap& args) {
    // Only the exact text "1" means a first run; a missing argument reads as an empty string and
    // opens the form normally.
    const bool firstRun = args.value(QStringLiteral("FirstRun")).toString() == QLatin1String("1");
    // Ordinary opens skip this access check; it guards the start-up path alone.
    if (firstRun && !mayOpenFirstRun())
        return;
    openers::showForm<mfrmMainProgSettings>(args, !firstRun, [&](mfrmMainProgSettings& f) {
        if (args.contains(QStringLiteral("FirstRun")))
            f.FirstRun = args.value(QStringLiteral("FirstRun")).toString();
        // Set both ways, so an ordinary open also hides the notice if it was showing before.
        f.lblFirstRun->setVisible(firstRun);
    });
    // Asks exists() first, so instance() is called only when showForm has left a form behind.
    if (firstRun && mfrmMainProgSettings::exists()) {
        // Start-up opens the main window after this one: once it is up, this
        // window comes to the front.
        mfrmMainProgSettings* f = &mfrmMainProgSettings::instance();
        // A zero timer fires once control is back in the event loop. Passing f as context drops
        // the call if the form is destroyed before then.
        QTimer::singleShot(0, f, [f] {
            if (f->isVisible()) {
                f->raise();
                f->activateWindow();
            }
        });
    }
});

} // namespace

// Creates the controls, lays them out and connects the buttons; the stored values come later, in
// Form_Load. The signatory controls must all exist before signatories() is called, as it copies
// their pointers.
mfrmMainProgSettings::mfrmMainProgSettings()
{
    setObjectName(QStringLiteral("mfrmMainProgSettings"));
    setCaption(QStringLiteral("General Settings"));
    workingValues(FirstRun);

    RA_NAMED(lblHeading, QLabel, this)->setText(QStringLiteral("General Settings"));
    QFont f = lblHeading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    lblHeading->setFont(f);
    RA_NAMED(lblFirstRun, QLabel, this)
        ->setText(QStringLiteral("This installation has no general settings yet. Enter the hospital's address, contact "
                                 "and signatories, then Save: documents and reports print them."));
    lblFirstRun->setWordWrap(true);
    lblFirstRun->hide();
    RA_NAMED(SSTab1, QTabWidget, this);
    RA_NAMED(Frame1, QGroupBox, SSTab1);
    RA_NAMED(Frame2, QGroupBox, SSTab1);
    SSTab1->addTab(Frame1, QStringLiteral("Information"));
    SSTab1->addTab(Frame2, QStringLiteral("Signatories"));

    RA_NAMED(txtHospName, QLineEdit, Frame1);
    RA_NAMED(txtHospAdd, QPlainTextEdit, Frame1);
    txtHospAdd->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next field and is not typed into the address.
    txtHospAdd->setTabChangesFocus(true);
    RA_NAMED(txtHospContact, QLineEdit, Frame1);
    auto* info = new QGridLayout(Frame1);
    info->addWidget(new QLabel(QStringLiteral("Company Name:"), Frame1), 0, 0);
    info->addWidget(txtHospName, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Company Address:"), Frame1), 1, 0, Qt::AlignTop);
    info->addWidget(txtHospAdd, 1, 1);
    info->addWidget(new QLabel(QStringLiteral("Company Contact:"), Frame1), 2, 0);
    info->addWidget(txtHospContact, 2, 1);

    RA_NAMED(txtValidatingID, QLineEdit, Frame2);
    RA_NAMED(cmdValidating, QPushButton, Frame2);
    RA_NAMED(txtValidating, QLineEdit, Frame2);
    RA_NAMED(txtPropCusID, QLineEdit, Frame2);
    RA_NAMED(cmdPropCus, QPushButton, Frame2);
    RA_NAMED(txtPropCus, QLineEdit, Frame2);
    RA_NAMED(txtReceivingID, QLineEdit, Frame2);
    RA_NAMED(cmdReceiving, QPushButton, Frame2);
    RA_NAMED(txtReceivingName, QLineEdit, Frame2);
    RA_NAMED(txtNotedByID, QLineEdit, Frame2);
    RA_NAMED(cmdNotedBy, QPushButton, Frame2);
    RA_NAMED(txtNotedBy, QLineEdit, Frame2);
    RA_NAMED(txtReviewedByID, QLineEdit, Frame2);
    RA_NAMED(cmdReviewedBy, QPushButton, Frame2);
    RA_NAMED(txtReviewedBy, QLineEdit, Frame2);
    RA_NAMED(txtApprovedByID, QLineEdit, Frame2);
    RA_NAMED(cmdApprovedBy, QPushButton, Frame2);
    RA_NAMED(txtApprovedBy, QLineEdit, Frame2);
    auto* sig = new QGridLayout(Frame2);
    // Matched to signatories() by row number alone, so both lists must keep the same order and
    // length.
    const char* labels[] = { "Validating Officer:", "Property Custodian:", "Receiving Officer:",
                             "Noted By :", "Reviewed By :", "Approved By :" };
    int row = 0;
    for (const Signatory& s : signatories()) {
        s.browse->setText(QStringLiteral("..."));
        // In a dialog an auto-default button can react to Enter; turning this off here and on Save
        // and Close keeps Enter in a text box from opening the picker or saving.
        s.browse->setAutoDefault(false);
        s.id->setMaximumWidth(ui::twipsToPixelsX(1500));
        // The name is filled from the employee lookup and cannot be typed; the ID box beside it
        // stays editable.
        s.name->setReadOnly(true);
        s.name->setFocusPolicy(Qt::NoFocus);
        sig->addWidget(new QLabel(QString::fromLatin1(labels[row]), Frame2), row, 0);
        sig->addWidget(s.id, row, 1);
        sig->addWidget(s.browse, row, 2);
        sig->addWidget(s.name, row, 3);
        // Copied because s refers into the temporary array of this loop, while the click handler
        // lives on after it.
        const Signatory picked = s;
        connect(s.browse, &QPushButton::clicked, this, [this, picked] { pickSignatory(picked); });
        ++row;
    }
    sig->setColumnStretch(3, 1);
    // By now row is 6, one past the last signatory, so this empty row takes the spare height and
    // keeps the others together at the top.
    sig->setRowStretch(row, 1);

    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&Close"));
    cmdSave->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lblHeading);
    lay->addWidget(lblFirstRun);
    lay->addWidget(SSTab1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    lay->addLayout(buttons);
    setMinimumSize(ui::twipsToPixelsX(8400), ui::twipsToPixelsY(5000));
    resize(ui::twipsToPixelsX(8400), ui::twipsToPixelsY(5600));

    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// Groups each ID box, browse button and name box, in display order. The array holds plain pointers
// and is built anew on each call.
std::array<mfrmMainProgSettings::Signatory, 6> mfrmMainProgSettings::signatories() const
{
    return { { { txtValidatingID, cmdValidating, txtValidating }, { txtPropCusID, cmdPropCus, txtPropCus },
               { txtReceivingID, cmdReceiving, txtReceivingName }, { txtNotedByID, cmdNotedBy, txtNotedBy },
               { txtReviewedByID, cmdReviewedBy, txtReviewedBy }, { txtApprovedByID, cmdApprovedBy, txtApprovedBy } } };
}

// Fills the form from the database. An exception is reported and leaves the form open with
// whatever was filled in before it.
void mfrmMainProgSettings::Form_Load()
{
    SSTab1->setCurrentIndex(0);
    try {
        const std::optional<generalsettings::Settings> s = generalsettings::load(*gConn);
        if (!s) {
            // A first run: the name typed when the installation was set up.
            txtHospName->setText(gUser ? gUser->CompanyName() : QString());
            // No stored settings means there are no IDs to look up, so the remaining fields stay
            // as they are.
            return;
        }
        txtHospName->setText(s->hospName);
        txtHospAdd->setPlainText(s->hospAddress);
        txtHospContact->setText(s->hospContact);
        txtValidatingID->setText(s->validatingOfficer);
        txtPropCusID->setText(s->propCusId);
        txtReceivingID->setText(s->receivingOfficer);
        txtNotedByID->setText(s->notedById);
        txtReviewedByID->setText(s->reviewedById);
        txtApprovedByID->setText(s->approvedById);
        // The settings hold only the signatories' IDs; the names are looked up each time the form
        // loads.
        const std::pair<QLineEdit*, QLineEdit*> lookups[] = {
            { txtPropCusID, txtPropCus },       { txtNotedByID, txtNotedBy },       { txtReviewedByID, txtReviewedBy },
            { txtApprovedByID, txtApprovedBy }, { txtReceivingID, txtReceivingName }, { txtValidatingID, txtValidating },
        };
        // One object serves all the lookups, so Description must be read straight after each
        // successful search. An ID that is not found keeps its text and gets no name.
        clsAssetManager lookup;
        for (const auto& l : lookups)
            if (lookup.SearchEmp_byEmp(l.first->text()))
                l.second->setText(lookup.Description);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
    }
}

// Opens the employee picker with the current ID and copies back the chosen code and name. If
// BrowseEmployee returns false, both boxes are emptied, so the earlier signatory is not kept.
void mfrmMainProgSettings::pickSignatory(const Signatory& s)
{
    clsAssetManager pick;
    if (pick.BrowseEmployee(s.id->text().trimmed())) {
        s.id->setText(pick.Code);
        s.name->setText(pick.Description);
    } else {
        s.id->clear();
        s.name->clear();
    }
}

void mfrmMainProgSettings::cmdSave_Click()
{
    // Filled by position, so the order must match the fields of Settings; with nine texts in a row
    // the compiler would not notice a swap.
    const generalsettings::Settings s{ txtHospName->text(),     txtHospAdd->toPlainText(), txtHospContact->text(),
                                       txtValidatingID->text(), txtPropCusID->text(),      txtReceivingID->text(),
                                       txtNotedByID->text(),    txtReviewedByID->text(),   txtApprovedByID->text() };
    try {
        // The settings and the log entry share one transaction: if either call throws, commit is
        // not reached.
        db::Transaction t(*gConn);
        generalsettings::save(*gConn, s);
        SaveUserLog(QStringLiteral("Updated Fixed Asset General and Assignatory Settings."));
        t.commit();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical, ui::appTitle());
        // The form stays open with the typed values, so the user can try again.
        return;
    }
    ui::MsgBox(QStringLiteral("Successfully Updated."), ui::vbInformation, caption());
    // The settings read again; after a first run the program goes on with them.
    HospitalInfo();
    // Cleared before Unload, so the form no longer counts as a first run while it closes.
    FirstRun.clear();
    Unload();
}
