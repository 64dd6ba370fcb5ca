// Every window whose object lives between openings, opened, changed in each
// control, closed and opened again without being released: the second
// opening shows what the first showed.
#include "controls/checklistview.h"
#include "controls/dtpicker.h"
#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/openers.h"
#include "lookups/frmCodeLookUp.h"
#include "procurement/orders/frmPOList.h"
#include "reports/frmDateEntry.h"
#include "reports/frmSelectDate.h"
#include "reports/frmSelectDepartment.h"
#include "reports/frmSelectPeriod.h"
#include "support/db_fixture.h"
#include "support/all_windows.h"
#include "support/widgets.h"
#include "ui/form.h"
#include "ui/seam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabBar>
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

// Changes every named control the way a user or the window's own handlers
// could have: typed texts, ticks, choices, rows, disabled and hidden controls.
void changeEverything(QWidget* window)
{
    window->setWindowTitle(QStringLiteral("changed"));
    int n = 0;
    for (QWidget* w : controlsOf(window)) {
        const QSignalBlocker quiet(w);
        ++n;
        if (auto* g = qobject_cast<controls::FlexGrid*>(w)) {
            g->setRows(g->Rows() + 1);
            g->setTextMatrix(g->Rows() - 1, 0, QStringLiteral("OLD CELL"));
        } else if (auto* l = qobject_cast<controls::CheckListView*>(w)) {
            l->AddRow({ QStringLiteral("OLD ITEM") }, true);
        } else if (auto* d = qobject_cast<controls::DTPicker*>(w)) {
            d->setValue(QDate(2001, 2, 3));
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            e->setText(QStringLiteral("O'LD 12/21/2026"));
            e->setReadOnly(n % 2 == 0);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->isCheckable())
                b->setChecked(qobject_cast<QRadioButton*>(b) ? true : !b->isChecked());
            b->setText(QStringLiteral("Changed"));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            c->addItem(QStringLiteral("OLD CHOICE"));
            c->setCurrentIndex(c->count() - 1);
        } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
            t->setPlainText(QStringLiteral("old text"));
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
            t->setPlainText(QStringLiteral("old text"));
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            l->setText(QStringLiteral("old label"));
        }
        if (n % 3 == 0)
            w->setEnabled(!w->isEnabled());
        else if (n % 3 == 1 && !w->isWindow())
            w->setVisible(explicitlyHidden(w));
    }
}

struct Window {
    const char* name;
    QVariantMap args;
    // Shows the window where no opener of that name does (dialogs that their
    // callers show themselves).
    std::function<void()> show = {};
};

class ReopenTest : public AllWindowsTest {
protected:
    void SetUp() override
    {
        AllWindowsTest::SetUp();
        conn().execute("INSERT INTO tbFAAssigna (HospAddress, YearLength) VALUES ('12 Rizal Ave.', 2)");
    }
    // Opens the window through its opener; `act` runs while it stands open.
    // Returns false when the window did not open.
    bool openOnce(const Window& w, const std::function<void(QWidget*)>& act)
    {
        bool ran = false;
        auto run = [&](QWidget* f) {
            settle();
            ran = true;
            act(f);
            f->close();
        };
        ui::seam::onModal(QString::fromLatin1(w.name), run);
        if (w.show)
            w.show();
        else if (!openers::open(QString::fromLatin1(w.name), w.args))
            return false;
        if (!ran)
            if (ui::Form* f = shownForm(QString::fromLatin1(w.name)))
                run(f);
        ui::seam::reset();
        return ran;
    }
};

TEST_F(ReopenTest, EveryLongLivedWindowOpensAgainAsLaidOut)
{
    const QVariantMap modal{ { openers::kModal, true } };
    const QList<Window> windows{
        { "frmAMDetail", { { "action", "ADD" } } },
        { "frmAMHeader", {} },
        { "frmAssetAccessory", {} },
        { "frmAssetM", {} },
        { "frmAssetManager", {} },
        { "frmAssetManagerLookUp", { { "action", "POST" } } },
        { "frmAssetMatrialsMain", {} },
        { "frmAssetRepair", {} },
        { "frmAssetRepairRequest", {} },
        { "frmAssetTransfer", {} },
        { "frmAssetTransferRequest", {} },
        { "frmAuditTrailLogs", {} },
        { "frmBarcodeAssetView", {} },
        { "frmCAHeader", {} },
        { "frmDBManager", {} },
        { "frmFlash", {} },
        { "frmGatePass", {} },
        { "frmGatePassDetails", { { "action", "ADD" } } },
        { "frmGatePassHeader", {} },
        { "frmMaintenanceList", {} },
        { "frmMemoReceipt", {} },
        { "frmPODetail", { { "action", "ADD" } } },
        { "frmPOHeader", {} },
        { "frmPending", {} },
        { "frmPrintPN", {} },
        { "frmPropertyBarcodePrint", {} },
        { "frmRIVDetail", { { "action", "ADD" } } },
        { "frmRIVHeader", {} },
        { "frmRIVList", {} },
        { "frmReportAccountMajorCategory", {} },
        { "frmRequest", {} },
        { "frmRetHeader", {} },
        { "frmStockTransReqHeader", {} },
        { "frmUserSettings", {} },
        { "frmWDHeader", {} },
        { "frmcadetail", { { "action", "ADD" } } },
        { "mfrmMainProgSettings", modal },
        { "mfrmRequestsForm", {} },
        { "frmBuildAccount", {} },
        { "frmBuildDepartment", {} },
        { "frmBuildItem", {} },
        { "frmBuildMajorCategory", {} },
        { "frmBuildSupplier", {} },
        { "frmBuildUOM", {} },
        { "frmDepr_5Years", { { "strType", "1" } } },
        { "frmDepr_10Years", { { "strType", "2" } } },
        { "frmCodeLookUp", {}, [] { frmCodeLookUp::instance().showModal(); } },
        { "frmDateEntry", {}, [] { frmDateEntry::instance().showModal(); } },
        { "frmSelectDate", {}, [] { frmSelectDate::instance().showModal(); } },
        { "frmSelectDepartment", {}, [] { frmSelectDepartment::instance().showModal(); } },
        { "frmSelectPeriod", {}, [] { frmSelectPeriod::instance().showModal(); } },
        { "frmPOList", {}, [] { frmPOList::instance().showModal(); } },
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        Picture first, second;
        if (!openOnce(w, [&](QWidget* f) {
                first = pictureOf(f);
                changeEverything(f);
            })) {
            ADD_FAILURE() << "did not open";
            continue;
        }
        if (!openOnce(w, [&](QWidget* f) { second = pictureOf(f); })) {
            ADD_FAILURE() << "did not open again";
            continue;
        }
        QStringList differing;
        for (auto it = first.cbegin(); it != first.cend(); ++it)
            if (second.value(it.key()) != it.value())
                differing << QStringLiteral("%1:\n  first  %2\n  second %3").arg(it.key(), it.value(), second.value(it.key()));
        EXPECT_TRUE(differing.isEmpty()) << differing.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
