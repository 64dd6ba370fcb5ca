// Every window whose object lives between openings, as the window layer
// lists them: opened as its opener opens it, worked in as a user works
// (typing into the boxes, ticking, picking from the lists, clicking a row),
// closed and opened again without being released: the second opening is the
// same object and shows what the first showed before the user touched it,
// and the values the handlers kept (the last department, the table's file)
// are gone.
#include "controls/checklistview.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "support/all_windows.h"
#include "support/db_fixture.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

using namespace testsupport;

namespace {

using Picture = QMap<QString, QString>;

// The named controls of the window, without the parts of a date picker.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> all;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<controls::DTPicker*>(w->parentWidget()) || qobject_cast<QTabBar*>(w->parentWidget()))
            continue;
        // The entry grid's editor opens where the focus first enters it.
        if (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("ctlGrid1")
            && w->objectName() != QLatin1String("grdGrid"))
            continue;
        all << w;
    }
    return all;
}

bool explicitlyHidden(const QWidget* w)
{
    return w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->testAttribute(Qt::WA_WState_Hidden);
}

// What each named control of the window shows.
Picture pictureOf(QWidget* window)
{
    Picture p;
    p.insert(QStringLiteral("(caption)"), window->windowTitle());
    for (QWidget* w : controlsOf(window)) {
        QString s = QStringLiteral("%1 enabled=%2 hidden=%3")
                        .arg(QString::fromLatin1(w->metaObject()->className()))
                        .arg(w->isEnabled())
                        .arg(explicitlyHidden(w));
        if (auto* g = qobject_cast<controls::FlexGrid*>(w)) {
            s += QStringLiteral(" rows=%1 cols=%2").arg(g->Rows()).arg(g->Cols());
            for (int r = 0; r < g->Rows(); ++r)
                for (int c = 0; c < g->Cols(); ++c)
                    s += QLatin1Char('|') + g->TextMatrix(r, c);
        } else if (auto* l = qobject_cast<controls::CheckListView*>(w)) {
            for (int i = 0; i < l->count(); ++i)
                s += QStringLiteral("|%1=%2").arg(l->text(i)).arg(l->checked(i));
        } else if (auto* d = qobject_cast<controls::DTPicker*>(w)) {
            s += QStringLiteral(" value=%1 checked=%2").arg(d->Value().toString(Qt::ISODate)).arg(d->Checked());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            s += QStringLiteral(" text=%1 ro=%2").arg(e->text()).arg(e->isReadOnly());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            s += QStringLiteral(" text=%1 checked=%2").arg(b->text()).arg(b->isChecked());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            s += QStringLiteral(" index=%1 count=%2 text=%3").arg(c->currentIndex()).arg(c->count()).arg(c->currentText());
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            s += QStringLiteral(" page=%1 pages=%2").arg(t->currentIndex()).arg(t->count());
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            s += QStringLiteral(" text=%1").arg(t->toPlainText());
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            s += QStringLiteral(" text=%1").arg(t->toPlainText());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            s += QStringLiteral(" text=%1").arg(l->text());
        }
        p.insert(w->objectName(), s);
    }
    return p;
}

bool usable(QWidget* w) { return w->isVisible() && w->isEnabled(); }

// Works in the window the way a user does, so that its handlers run: types
// into every box that takes typing, ticks every tick box, picks the next
// entry of every list, clicks the first row of every grid, turns to the last
// page of every tab. Command buttons are left alone (they save, print and
// close). Stops when a handler closed the window.
void workIn(QWidget* window)
{
    for (QWidget* w : controlsOf(window)) {
        if (!window->isVisible())
            return;
        QPointer<QWidget> alive(w);
        if (!usable(w))
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            if (!e->isReadOnly())
                typeInto(e, QStringLiteral("REMARK 7"));
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            if (!t->isReadOnly())
                typeInto(t, QStringLiteral("remark 7"));
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            if (!t->isReadOnly())
                typeInto(t, QStringLiteral("remark 7"));
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && !b->isChecked())
                clickAtCentre(b);
            else if (qobject_cast<QCheckBox*>(b))
                clickAtCentre(b);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->count() > 0 && !c->isEditable()) {
                c->setFocus();
                QTest::keyClick(c, Qt::Key_Down);
            }
        } else if (auto* d = qobject_cast<controls::DTPicker*>(w)) {
            typeInto(d->dateEdit(), QStringLiteral("03/15/2024"));
        } else if (auto* g = qobject_cast<controls::FlexGrid*>(w)) {
            if (g->Rows() > g->FixedRows()) {
                const QModelIndex cell = g->model()->index(g->FixedRows() > 0 ? 0 : 0, 0);
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cell).center());
            }
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            if (t->count() > 1)
                QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(t->count() - 1).center());
        }
        settle();
    }
}

class ReopenTest : public AllWindowsTest {
protected:
    void SetUp() override
    {
        AllWindowsTest::SetUp();
        conn().execute("INSERT INTO tbFAAssigna (HospAddress, YearLength) VALUES ('12 Rizal Ave.', 2)");
        conn().execute("INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('D02', 'PHARMACY', 1)");
    }
    // Opens the window as its opener does (or, where it has none, shows its
    // shared object modally as its callers do); `act` runs while it stands
    // open, then its close box closes it. Returns the window, or null when it
    // did not open.
    QWidget* openOnce(const ui::SharedWindow& w, const QVariantMap& args, const std::function<void(QWidget*)>& act)
    {
        QPointer<QWidget> shown;
        auto run = [&](QWidget* f) {
            settle();
            shown = f;
            act(f);
            if (f->isVisible())
                f->close();
            settle();
        };
        ui::seam::onModal(w.className, run);
        if (openers::has(w.className)) {
            if (!openers::open(w.className, args))
                return nullptr;
        } else if (auto* f = qobject_cast<ui::Form*>(w.instance())) {
            f->showModal();
        }
        if (!shown)
            if (ui::Form* f = shownForm(w.className))
                run(f);
        ui::seam::reset();
        return shown;
    }
};

TEST_F(ReopenTest, EverySharedWindowOpensAgainAsLaidOutAfterAUserWorkedInIt)
{
    // What the openers of a few windows are handed by their callers.
    const QMap<QString, QVariantMap> handed{
        { "frmAMDetail", { { "action", "ADD" } } },
        { "frmAssetManagerLookUp", { { "action", "POST" } } },
        { "frmGatePassDetails", { { "action", "ADD" } } },
        { "frmPODetail", { { "action", "ADD" } } },
        { "frmRIVDetail", { { "action", "ADD" } } },
        { "frmcadetail", { { "action", "ADD" } } },
        { "frmDepr_5Years", { { "strType", "1" } } },
        { "frmDepr_10Years", { { "strType", "2" } } },
        { "mfrmMainProgSettings", { { openers::kModal, true } } },
    };
    // The main window and the pictures it stands on live for the whole run.
    const QStringList wholeRun{ "mdiRidovAdedu", "frmCenter", "frmSplash" };
    int tried = 0;
    for (const ui::SharedWindow& w : ui::sharedWindows()) {
        if (wholeRun.contains(w.className))
            continue;
        // Each window of the program is named after its class; a window
        // class of a test is none of them.
        if (w.instance()->objectName() != w.className)
            continue;
        SCOPED_TRACE(w.className.toStdString());
        ++tried;
        Picture first, second;
        QWidget* firstObject = openOnce(w, handed.value(w.className), [&](QWidget* f) {
            first = pictureOf(f);
            workIn(f);
        });
        if (!firstObject) {
            ADD_FAILURE() << "did not open; shown: " << ui::seam::messageTexts().join(" / ").toStdString();
            continue;
        }
        QPointer<QWidget> kept(firstObject);
        QWidget* secondObject = openOnce(w, handed.value(w.className), [&](QWidget* f) { second = pictureOf(f); });
        if (!secondObject) {
            ADD_FAILURE() << "did not open again";
            continue;
        }
        EXPECT_TRUE(kept && secondObject == kept.data()) << "the second opening is a new object";
        QStringList differing;
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            if (second.value(it.key()) != it.value())
                differing << QStringLiteral("%1:\n  first  %2\n  second %3").arg(it.key(), it.value(), second.value(it.key()));
        EXPECT_TRUE(differing.isEmpty()) << differing.join(QLatin1Char('\n')).toStdString();
    }
    EXPECT_GT(tried, 50);
}

// The default-data loader: a table chosen in one opening, then "Default" in
// the next with no table chosen loads nothing.
TEST_F(ReopenTest, TheDefaultDataLoaderForgetsTheTableOfItsLastOpening)
{
    ui::SharedWindow loader;
    for (const ui::SharedWindow& w : ui::sharedWindows())
        if (w.className == QLatin1String("frmDBManager"))
            loader = w;
    ASSERT_TRUE(loader.instance);
    ASSERT_TRUE(openOnce(loader, {}, [](QWidget* f) {
        auto* tables = child<QComboBox>(f, "cmbTables");
        tables->setFocus();
        QTest::keyClick(tables, Qt::Key_Down); // "Departments"
        ASSERT_EQ(tables->currentText(), "Departments");
        EXPECT_GT(child<controls::FlexGrid>(f, "dataGrid")->Rows(), 1); // the departments listed
    }));
    QStringList shown;
    ASSERT_TRUE(openOnce(loader, {}, [&](QWidget* f) {
        EXPECT_EQ(child<QComboBox>(f, "cmbTables")->currentIndex(), -1);
        auto* grid = child<controls::FlexGrid>(f, "dataGrid");
        const int rows = grid->Rows();
        clickAtCentre(child<QPushButton>(f, "cmdLoad"));
        shown = ui::seam::messageTexts();
        EXPECT_EQ(grid->Rows(), rows);
    }));
    EXPECT_EQ(shown, QStringList{ "Choose a table that has default data first." });
}

} // namespace
