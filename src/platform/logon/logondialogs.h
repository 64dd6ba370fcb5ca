#pragma once
#include "db/profile.h"
#include "logon/userstore.h"
#include "ui/form.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace logon {

// The log-on dialog: user name and password (on PostgreSQL those of the
// user's own login of the server), and the choice of the connection.
class frmLogon : public ui::Form {
    Q_OBJECT
public:
    enum Outcome { Cancelled, LoggedOn, Restart };

    frmLogon();
    void setProfile(const db::ConnectionProfile& profile);

    // Tries the typed entries; true when the dialog may close.
    std::function<bool(const QString& login, const QString& password)> attempt;
    // Lets the user choose the connection; true when it changed.
    std::function<bool()> chooseConnection;

    Outcome outcome = Cancelled;
    void finish(Outcome o);

    QLabel* lblConnection;
    QLineEdit* txtUserName;
    QLineEdit* txtPassword;
    QPushButton* cmdConnection;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void onOK();
};

// The connection: the embedded database in a data folder, or a PostgreSQL server.
class frmLogonConnection : public ui::Form {
    Q_OBJECT
public:
    frmLogonConnection();
    void setProfile(const db::ConnectionProfile& profile);
    db::ConnectionProfile profile() const;
    bool Chosen = false;

    QRadioButton* optEmbedded;
    QLineEdit* txtDataFolder;
    QPushButton* cmdBrowse;
    QRadioButton* optPostgreSQL;
    QLineEdit* txtHost;
    QLineEdit* txtPort;
    QLineEdit* txtDatabase;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void updateEnabled();
    void onOK();
    // The profile's settings the dialog does not show (the time limits),
    // kept as they were.
    db::ConnectionProfile m_shown;
};

// A new installation: the hospital's name and its first administrator.
class frmLogonSetup : public ui::Form {
    Q_OBJECT
public:
    enum Outcome { Cancelled, Created, Restart };

    frmLogonSetup();
    void setProfile(const db::ConnectionProfile& profile);

    // Creates the administrator; true when done. Shows its own message when not.
    std::function<bool(const QString& companyName, const UserRecord& user, const QString& password)> create;
    std::function<bool()> chooseConnection;

    Outcome outcome = Cancelled;

    QLabel* lblIntro;
    QLabel* lblConnection;
    QLineEdit* txtCompanyName;
    QLineEdit* txtLoginName;
    QLineEdit* txtEmployeeCode;
    QLineEdit* txtFullName;
    QLineEdit* txtPassword;
    QLineEdit* txtConfirm;
    QPushButton* cmdConnection;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

private:
    void onOK();
};

// The title of the component's own message boxes.
QString logonTitle();

} // namespace logon
