/*
 * Builds the log-on, connection and first-administrator dialogs in code and checks their entries
 * before anything acts on them. The dialogs open no connection and store nothing themselves: the
 * log-on and set-up dialogs hand their entries to callbacks set by their owner, and the connection
 * dialog gives its entries back as a profile. A callback that fails or refuses leaves its dialog
 * open for another try. How a dialog ended is kept in a member set before it closes, because the
 * accepted or rejected code alone cannot tell a cancel from a restart with another connection.
 */
#include "logon/logondialogs.h"

#include "logon/connectionprofile.h"
#include "ui/dialogs.h"
#include "ui/failure.h"
#include "ui/msgbox.h"

#include <QButtonGroup>
#include <QDir>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace logon {

QString logonTitle() { return QStringLiteral("Log On"); }

namespace {
// The parent owns the box, so callers keep a plain pointer and delete nothing. The object name
// lets findChild reach it.
QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength, bool secret = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (secret) {
        e->setEchoMode(QLineEdit::Password);
        // Tells the input method that the text is sensitive and that it should offer no
        // predictions from it.
        e->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    }
    return e;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // In a dialog a push button is auto-default at first and would take over the Enter key while
    // it has the focus. With this off, Enter stays with the one button marked by setDefault.
    b->setAutoDefault(false);
    return b;
}

QLabel* heading(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    // Scales the font the label already has, so the heading follows the user's font size: 10
    // points become 12.5.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The line that tells which database the dialog works on.
QLabel* connectionLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lblConnection"));
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #505860;"));
    return l;
}

// The button row of the log-on and set-up dialogs: "Connection..." on the left, OK and Cancel on the right.
QHBoxLayout* buttonRow(QWidget* parent, QPushButton*& cmdConnection, QPushButton*& cmdOK, QPushButton*& cmdCancel,
                       const QString& okText)
{
    // The layout has no parent yet; the caller must add it to its own. The three button references
    // are filled before the return, so a constructor can connect them only after this call.
    auto* buttons = new QHBoxLayout;
    cmdConnection = button(parent, QStringLiteral("cmdConnection"), QStringLiteral("Connection..."));
    cmdOK = button(parent, QStringLiteral("cmdOK"), okText);
    cmdCancel = button(parent, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdOK->setDefault(true);
    buttons->addWidget(cmdConnection);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    return buttons;
}

// Wipes a password box: the text leaves the control and its undo history.
void wipe(QLineEdit* e)
{
    e->setText(QString()); // also forgets the undo history
}
} // namespace

// ------------------------------------------------------------------ frmLogon

frmLogon::frmLogon()
{
    setObjectName(QStringLiteral("frmLogon"));
    setCaption(QStringLiteral("RidovAdedu - Log On"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading(this, QStringLiteral("Fixed Asset Register")));

    lblConnection = connectionLabel(this);
    outer->addWidget(lblConnection);

    auto* form = new QFormLayout;
    txtUserName = lineEdit(this, QStringLiteral("txtUserName"), 60);
    txtPassword = lineEdit(this, QStringLiteral("txtPassword"), 200, true);
    form->addRow(QStringLiteral("User name:"), txtUserName);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    outer->addLayout(form);

    outer->addSpacing(6);
    outer->addLayout(buttonRow(this, cmdConnection, cmdOK, cmdCancel, QStringLiteral("OK")));
    setMinimumWidth(380);

    connect(cmdOK, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { finish(Cancelled); });
    connect(cmdConnection, &QPushButton::clicked, this, [this] {
        // A callback that was not set makes the button do nothing. A false result keeps the dialog
        // open with its entries; true closes it so that the owner can start again on the other
        // connection.
        if (chooseConnection && chooseConnection())
            finish(Restart);
    });
}

void frmLogon::setProfile(const db::ConnectionProfile& profile)
{
    lblConnection->setText(describeProfile(profile));
}

// The way out shared by OK, Cancel and a changed connection. The password is wiped before closing
// because the dialog object can outlive its display. Only LoggedOn is Accepted; Restart and
// Cancelled are both Rejected, so the owner has to read outcome to tell them apart.
void frmLogon::finish(Outcome o)
{
    outcome = o;
    wipe(txtPassword);
    done(o == LoggedOn ? QDialog::Accepted : QDialog::Rejected);
}

void frmLogon::onOK()
{
    // Trimming serves this test only: a name of blanks is refused, but attempt receives the name
    // as it was typed.
    if (txtUserName->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Enter your user name."), ui::vbExclamation, logonTitle());
        txtUserName->setFocus();
        return;
    }
    // Stays false when attempt is not set, refuses or throws. All three end below with the
    // password wiped and focused and the user name kept; only an exception brings a message from
    // here.
    bool ok = false;
    try {
        ok = attempt && attempt(txtUserName->text(), txtPassword->text());
    } catch (const std::exception& e) {
        // A dropped server or a busy database: say so and keep the dialog open.
        ui::MsgBox(QStringLiteral("The log-on cannot be checked.\n") + ui::failureText(e), ui::vbCritical, logonTitle());
    }
    if (ok) {
        // The owner may have set outcome to Restart while attempt was running. That value is kept,
        // since passing LoggedOn would overwrite it and report a log-on to the caller.
        finish(outcome == Restart ? Restart : LoggedOn);
        return;
    }
    wipe(txtPassword);
    txtPassword->setFocus();
}

// -------------------------------------------------------- frmLogonConnection

frmLogonConnection::frmLogonConnection()
{
    setObjectName(QStringLiteral("frmLogonConnection"));
    setCaption(QStringLiteral("Connection"));
    auto* outer = new QVBoxLayout(this);

    optEmbedded = new QRadioButton(QStringLiteral("Embedded database on this computer"), this);
    optEmbedded->setObjectName(QStringLiteral("optEmbedded"));
    outer->addWidget(optEmbedded);
    auto* folderRow = new QHBoxLayout;
    txtDataFolder = lineEdit(this, QStringLiteral("txtDataFolder"), 1000);
    cmdBrowse = button(this, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
    cmdBrowse->setFixedWidth(36);
    folderRow->addSpacing(24);
    folderRow->addWidget(new QLabel(QStringLiteral("Data folder:"), this));
    folderRow->addWidget(txtDataFolder, 1);
    folderRow->addWidget(cmdBrowse);
    outer->addLayout(folderRow);

    optPostgreSQL = new QRadioButton(QStringLiteral("PostgreSQL server"), this);
    optPostgreSQL->setObjectName(QStringLiteral("optPostgreSQL"));
    outer->addWidget(optPostgreSQL);
    auto* pgForm = new QFormLayout;
    pgForm->setContentsMargins(24, 0, 0, 0);
    txtHost = lineEdit(this, QStringLiteral("txtHost"), 255);
    txtHost->setPlaceholderText(QStringLiteral("local server when empty"));
    txtPort = lineEdit(this, QStringLiteral("txtPort"), 5);
    // The validator only filters typing: an empty box, or an unfinished value such as 0, can still
    // stand when OK is pressed. onOK therefore checks the range again.
    txtPort->setValidator(new QIntValidator(1, 65535, txtPort));
    txtPort->setPlaceholderText(QStringLiteral("5432"));
    txtDatabase = lineEdit(this, QStringLiteral("txtDatabase"), 63);
    pgForm->addRow(QStringLiteral("Host:"), txtHost);
    pgForm->addRow(QStringLiteral("Port:"), txtPort);
    pgForm->addRow(QStringLiteral("Database:"), txtDatabase);
    outer->addLayout(pgForm);

    auto* note = new QLabel(QStringLiteral("Each person logs on to the server with his own log-on name and password; "
                                           "no password is kept here."), this);
    note->setWordWrap(true);
    outer->addWidget(note);

    auto* buttons = new QHBoxLayout;
    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    outer->addLayout(buttons);
    setMinimumWidth(460);

    // The group makes the two choices exclusive. A switch toggles both buttons and so runs
    // updateEnabled twice, which does no harm because it works from the current state each time.
    auto* group = new QButtonGroup(this);
    group->addButton(optEmbedded);
    group->addButton(optPostgreSQL);
    connect(optEmbedded, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    connect(optPostgreSQL, &QRadioButton::toggled, this, [this] { updateEnabled(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] {
        // Without a chosen folder the text in the box stays as it was.
        if (auto f = ui::GetFolder(QStringLiteral("Data folder"), txtDataFolder->text()))
            txtDataFolder->setText(*f);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void frmLogonConnection::setProfile(const db::ConnectionProfile& p)
{
    // Kept because the timeouts have no box in this dialog; profile() takes them from here, and
    // without it an OK would reset them to their defaults.
    m_shown = p;
    (p.backend == db::Backend::PostgreSQL ? optPostgreSQL : optEmbedded)->setChecked(true);
    txtDataFolder->setText(QDir::toNativeSeparators(p.dataFolder));
    txtHost->setText(p.host);
    // Port 0 means that none is set. It is shown as an empty box, which lets the placeholder
    // appear.
    txtPort->setText(p.port > 0 ? QString::number(p.port) : QString());
    txtDatabase->setText(p.database);
    // Called directly because toggled is not emitted when the button was already checked, and the
    // boxes would then keep their earlier state.
    updateEnabled();
}

// Builds a new profile from the boxes and the kept timeouts. The user and the password are not
// carried over from the profile that was shown. The boxes of both backends are read whichever is
// chosen, so switching to the embedded database does not lose the server's host and database name.
db::ConnectionProfile frmLogonConnection::profile() const
{
    db::ConnectionProfile p;
    p.statementTimeoutSeconds = m_shown.statementTimeoutSeconds;
    p.lockTimeoutSeconds = m_shown.lockTimeoutSeconds;
    p.backend = optPostgreSQL->isChecked() ? db::Backend::PostgreSQL : db::Backend::SQLite;
    p.dataFolder = QDir::fromNativeSeparators(txtDataFolder->text().trimmed());
    // An empty folder box means the default folder, which is why onOK asks for no folder.
    if (p.dataFolder.isEmpty())
        p.dataFolder = defaultDataFolder();
    p.host = txtHost->text().trimmed();
    // An empty box gives 0, the same "no port" value that setProfile shows as empty.
    p.port = txtPort->text().trimmed().toInt();
    p.database = txtDatabase->text().trimmed();
    return p;
}

// Disabling a box leaves its text in place, so switching back and forth between the two choices
// loses no entry.
void frmLogonConnection::updateEnabled()
{
    const bool pg = optPostgreSQL->isChecked();
    txtDataFolder->setEnabled(!pg);
    cmdBrowse->setEnabled(!pg);
    for (QLineEdit* e : { txtHost, txtPort, txtDatabase })
        e->setEnabled(pg);
}

// Checks only what the chosen backend needs and leaves the dialog open at the first problem.
// Nothing is saved or connected here; the caller takes the result from profile().
void frmLogonConnection::onOK()
{
    if (optPostgreSQL->isChecked()) {
        if (txtDatabase->text().trimmed().isEmpty()) {
            ui::MsgBox(QStringLiteral("Enter the name of the PostgreSQL database."), ui::vbExclamation, logonTitle());
            txtDatabase->setFocus();
            return;
        }
        const QString port = txtPort->text().trimmed();
        bool ok = true;
        const int n = port.toInt(&ok);
        // The test for an empty box comes first because toInt reports failure on empty text, and a
        // port may be left out. So "" passes, while "0" and "70000" are refused.
        if (!port.isEmpty() && (!ok || n < 1 || n > 65535)) {
            ui::MsgBox(QStringLiteral("The port is a number from 1 to 65535."), ui::vbExclamation, logonTitle());
            txtPort->setFocus();
            return;
        }
    } else if (!optEmbedded->isChecked()) {
        // Reached when neither button is checked, which can happen if setProfile was not called
        // before the dialog was shown.
        ui::MsgBox(QStringLiteral("Choose the embedded database or a PostgreSQL server."), ui::vbExclamation, logonTitle());
        return;
    }
    // Set before done(), so it already holds when the caller's wait for the dialog ends.
    Chosen = true;
    done(QDialog::Accepted);
}

// ------------------------------------------------------------- frmLogonSetup

frmLogonSetup::frmLogonSetup()
{
    setObjectName(QStringLiteral("frmLogonSetup"));
    setCaption(QStringLiteral("RidovAdedu - New Installation"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading(this, QStringLiteral("New installation")));
    lblIntro = new QLabel(QStringLiteral("This database has no users yet. Enter the hospital's name and its first "
                                         "administrator, who will have every right in the program."), this);
    lblIntro->setObjectName(QStringLiteral("lblIntro"));
    lblIntro->setWordWrap(true);
    outer->addWidget(lblIntro);
    lblConnection = connectionLabel(this);
    outer->addWidget(lblConnection);

    auto* form = new QFormLayout;
    txtCompanyName = lineEdit(this, QStringLiteral("txtCompanyName"), 150);
    txtLoginName = lineEdit(this, QStringLiteral("txtLoginName"), 60);
    txtEmployeeCode = lineEdit(this, QStringLiteral("txtEmployeeCode"), 20);
    txtFullName = lineEdit(this, QStringLiteral("txtFullName"), 150);
    txtFullName->setPlaceholderText(QStringLiteral("Last name, First name Middle name"));
    txtPassword = lineEdit(this, QStringLiteral("txtPassword"), 200, true);
    txtConfirm = lineEdit(this, QStringLiteral("txtConfirm"), 200, true);
    form->addRow(QStringLiteral("Hospital name:"), txtCompanyName);
    form->addRow(QStringLiteral("Administrator's log-on name:"), txtLoginName);
    form->addRow(QStringLiteral("Employee code:"), txtEmployeeCode);
    form->addRow(QStringLiteral("Full name:"), txtFullName);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    form->addRow(QStringLiteral("Confirm password:"), txtConfirm);
    outer->addLayout(form);

    outer->addSpacing(6);
    outer->addLayout(buttonRow(this, cmdConnection, cmdOK, cmdCancel, QStringLiteral("Create")));
    setMinimumWidth(460);

    connect(cmdOK, &QPushButton::clicked, this, [this] { onOK(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        outcome = Cancelled;
        done(QDialog::Rejected);
    });
    connect(cmdConnection, &QPushButton::clicked, this, [this] {
        // Works as in the log-on dialog: only a true result closes the set-up, and outcome then
        // tells the owner to start again and not to treat the rejection as a cancel.
        if (chooseConnection && chooseConnection()) {
            outcome = Restart;
            done(QDialog::Rejected);
        }
    });
}

void frmLogonSetup::setProfile(const db::ConnectionProfile& profile) { lblConnection->setText(describeProfile(profile)); }

void frmLogonSetup::onOK()
{
    // Shows the message and moves the focus to the box to correct. It returns nothing, so "return
    // refuse(...)" reports and leaves onOK in one statement.
    auto refuse = [](const QString& text, QLineEdit* at) {
        ui::MsgBox(text, ui::vbExclamation, logonTitle());
        at->setFocus();
    };
    // Checked here because validateNewUser is given only the user and the password, not the
    // hospital's name.
    if (txtCompanyName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Enter the hospital's name."), txtCompanyName);
    UserRecord u;
    u.loginName = txtLoginName->text().trimmed();
    u.employeeCode = txtEmployeeCode->text().trimmed();
    u.fullName = txtFullName->text().trimmed();
    // Set by the code and not by an entry: the user made in this dialog is an administrator in
    // every case.
    u.isAdmin = true;
    const QString problem = UserStore::validateNewUser(u, txtPassword->text());
    if (!problem.isEmpty()) {
        // validateNewUser returns a text but not the box it concerns, so the box is worked out
        // here: the first empty one of the three, otherwise the password. With log-on name "anna"
        // and no employee code the focus goes to the employee code; with all three filled it goes
        // to the password.
        QLineEdit* at = txtPassword;
        for (QLineEdit* e : { txtLoginName, txtEmployeeCode, txtFullName })
            if (e->text().trimmed().isEmpty()) {
                at = e;
                break;
            }
        return refuse(problem, at);
    }
    // Compared exactly as typed, without trimming, and the password goes to create in the same
    // form. Only the confirmation is wiped on a difference, so the first entry need not be typed
    // again.
    if (txtPassword->text() != txtConfirm->text()) {
        wipe(txtConfirm);
        return refuse(QStringLiteral("The two passwords differ."), txtConfirm);
    }
    // Stays false when create is not set, returns false or throws. The dialog then remains open
    // with outcome unchanged and the entries, both passwords included, still in their boxes for
    // another try.
    bool ok = false;
    try {
        ok = create && create(txtCompanyName->text().trimmed(), u, txtPassword->text());
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The administrator cannot be saved.\n") + ui::failureText(e), ui::vbCritical,
                   logonTitle());
    }
    if (!ok)
        return;
    // Reached only after create returned true, when no further try can need the passwords.
    wipe(txtPassword);
    wipe(txtConfirm);
    outcome = Created;
    done(QDialog::Accepted);
}

} // namespace logon
