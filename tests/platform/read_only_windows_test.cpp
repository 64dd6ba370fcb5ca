// A register that can only be read: the log-on tells the window layer, and
// every window then offers none of its saving controls (those it is known
// to have by name, and those it marked), whatever its own code enables;
// its other controls stay as they are, and a writable register offers them
// all again.
#include "db/connection.h"
#include "foundation/globals.h"
#include "logon/clsCurrentUser.h"
#include "masters/frmBuildUOM.h"
#include "masters/masters_support.h"
#include "support/logon_helpers.h"
#include "ui/form.h"

#include <QAction>
#include <QPushButton>
#include <QToolBar>

using namespace testsupport;

namespace {

// A window of every kind of control the layer looks at: its Load enables
// its save, as windows do once a document is shown.
class SavingWindow : public ui::Form {
public:
    SavingWindow()
    {
        for (const char* name : { "cmdSave", "cmdSave0", "cmdSavePrint", "cmdPost", "cmdPostedRR", "cmdCancel", "cmdApprove" }) {
            auto* b = new QPushButton(QString::fromLatin1(name), this);
            b->setObjectName(QString::fromLatin1(name));
            buttons << b;
        }
        auto* bar = new QToolBar(this);
        for (const char* key : { "NEW", "SAVE", "POST", "CANCEL", "PRINT" }) {
            QAction* a = bar->addAction(QString::fromLatin1(key));
            a->setObjectName(QString::fromLatin1(key));
            a->setData(QString::fromLatin1(key));
            actions << a;
        }
        markSaving(buttons.last()); // cmdApprove saves too
    }
    QList<QPushButton*> buttons;
    QList<QAction*> actions;
    QStringList offered() const
    {
        QStringList out;
        for (const QPushButton* b : buttons)
            if (b->isEnabled())
                out << b->objectName();
        for (const QAction* a : actions)
            if (a->isEnabled())
                out << a->objectName();
        return out;
    }

protected:
    void Form_Load() override
    {
        buttons[0]->setEnabled(false);
        buttons[0]->setEnabled(true);
    }
};

class ReadOnlyWindowsTest : public LogonTest {
protected:
    void SetUp() override
    {
        LogonTest::SetUp();
        if (backend() != db::Backend::SQLite)
            GTEST_SKIP() << "the embedded register's files";
    }
};

TEST_F(ReadOnlyWindowsTest, AReadOnlyRegisterOffersNoSaveAndAWritableOneOffersEverything)
{
    // The log-on over a register that can only be read tells the windows.
    database().conn().close();
    db::ConnectionProfile p = database().profile();
    p.options = QStringLiteral("QSQLITE_OPEN_READONLY");
    logon::clsCurrentUser user;
    user.connect(p);
    ASSERT_TRUE(user.connection().readOnly());
    EXPECT_TRUE(ui::readOnlyRegister());

    SavingWindow w;
    w.ensureLoaded();
    EXPECT_EQ(w.offered(), QStringList({ "cmdPostedRR", "cmdCancel", "NEW", "PRINT" }));
    // Enabled again by the window's own code: they stay disabled.
    for (QPushButton* b : w.buttons)
        b->setEnabled(true);
    for (QAction* a : w.actions)
        a->setEnabled(true);
    EXPECT_EQ(w.offered(), QStringList({ "cmdPostedRR", "cmdCancel", "NEW", "PRINT" }));
    EXPECT_EQ(w.buttons[0]->toolTip(), ui::readOnlyRegisterTip());
    w.Unload();

    // A real window: the unit-of-measure master file, whose save is marked;
    // Add opens its entry page, and the save is not offered there.
    gConn = &user.connection();
    gEmployeeCode = "E001";
    openMasterFile<frmBuildUOM>("frmBuildUOM", [&](frmBuildUOM& f) {
        click(f.cmdAction[frmBuildUOM::actAdd]);
        EXPECT_FALSE(f.cmdAction[frmBuildUOM::actSave]->isEnabled());
        EXPECT_TRUE(f.cmdAction[frmBuildUOM::actCancel]->isEnabled());
    });

    // A writable register offers everything at the next opening.
    user.disconnect();
    p.options.clear();
    user.connect(p);
    gConn = &user.connection();
    EXPECT_FALSE(ui::readOnlyRegister());
    w.ensureLoaded();
    for (QPushButton* b : w.buttons)
        b->setEnabled(true);
    for (QAction* a : w.actions)
        a->setEnabled(true);
    EXPECT_EQ(w.offered().size(), w.buttons.size() + w.actions.size());
}

} // namespace
