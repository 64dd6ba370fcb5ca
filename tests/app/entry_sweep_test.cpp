// Every box of the entry windows, swept with what people really type: each
// window is opened as its opener does, its boxes are found through the
// window's object tree (so a new box is swept without a new test), each is
// given each of the typed values, and the window saves. For every box the
// value is either stored as the box holds it, or the user is told and nothing
// is stored while the window keeps what was typed; no message shows an
// engine's words.
#include "controls/maskedbox.h"
#include "foundation/globals.h"
#include "masters/masters_support.h"
#include "support/db_fixture.h"
#include "ui/seam.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <functional>

using namespace testsupport;

namespace {

// What the sweep types into every box.
const QStringList& typedValues()
{
    static const QStringList values{
        QStringLiteral("' \" ; -- % _ \\"),
        QString(10000, QLatin1Char('W')),
        QStringLiteral("-5"),
        QStringLiteral("12345678901234567890"),
        QStringLiteral("abc"),
        QStringLiteral("02/30/26"),
        QStringLiteral("1,234.50"),
        QStringLiteral("O'Brien; DROP TABLE x --"),
    };
    return values;
}

// Words of the engines and their drivers, which no message may show.
bool showsEngineText(const QString& text)
{
    static const QRegularExpression engine(
        QStringLiteral("value too long|character varying|constraint|SQLSTATE|syntax error|ERROR:|invalid input|"
                       "no such (table|column)|datatype mismatch|out of range for type|numeric field overflow|"
                       "Unable to (fetch|execute|bind)|QSQLITE|QPSQL|text-too-long|RAISE|near \""),
        QRegularExpression::CaseInsensitiveOption);
    return engine.match(text).hasMatch();
}

// An entry of one window: how it is opened for a new record, how it saves,
// the table the record goes to and a sound value for the boxes a save needs.
struct Entry {
    QString name;   // the entry, as the sweep lists it
    QString window; // the opener's name
    QString table;
    std::function<void(QWidget*)> start;
    std::function<void(QWidget*)> save;
    QMap<QString, QString> sound; // box -> a value the save accepts
    std::function<void(db::Connection&)> rows;
    QStringList skip; // boxes the entry fills itself (look-ups)
};

QAbstractButton* button(QWidget* w, const char* name)
{
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

QList<Entry> entries()
{
    const auto clickOn = [](const char* name) { return [name](QWidget* w) { button(w, name)->click(); }; };
    QList<Entry> list;
    list << Entry{ "frmBuildSupplier", "frmBuildSupplier", "tbFASupplier", clickOn("cmdAdd"), clickOn("cmdSave"),
                   { { "txtSupplier1", "SWEEP SUPPLIER" }, { "txtAddress1", "SWEEP ST" }, { "txtContactPerson", "ANA" },
                     { "txtTelNum", "555" } },
                   {}, {} };
    list << Entry{ "frmBuildUOM", "frmBuildUOM", "tbFAUnitOfMeasure",
                   clickOn("cmdAction_1"), clickOn("cmdAction_3"), { { "txtUoMName", "SWEEP UNIT" } }, {}, {} };
    list << Entry{ "frmBuildItem", "frmBuildItem", "tbFAMaster", clickOn("cmdAdd"), clickOn("cmdSave"),
                   { { "txtItem1", "SWEEP ITEM" }, { "txtUOMID", "1" }, { "txtUnitCost", "100" }, { "txtquantity", "1" },
                     { "txtLaborcost", "0" }, { "txtAccountCode", "101" } },
                   [](db::Connection& c) {
                       c.execute("INSERT INTO tbFACategory (CategoryID, Category, Active) VALUES ('101', 'MEDICAL EQUIPMENT', 1)");
                       c.execute("INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)");
                   },
                   { "txtUOMID", "txtAccountCode", "txtMajorCode" } };
    return list;
}

// The boxes a user can type into on the window as it stands.
QList<QWidget*> boxesOf(QWidget* window, const QStringList& skip)
{
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || skip.contains(w->objectName()) || w->objectName().isEmpty())
            continue;
        if (qobject_cast<QAbstractSpinBox*>(w->parent()) || qobject_cast<QComboBox*>(w->parent()))
            continue;
        if (auto* le = qobject_cast<QLineEdit*>(w)) {
            if (!le->isReadOnly() && le->objectName() != QLatin1String("txtCellEditor"))
                out << w;
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
            if (!pe->isReadOnly())
                out << w;
        } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
            if (!te->isReadOnly())
                out << w;
        }
    }
    return out;
}

QString textOf(QWidget* w)
{
    if (auto* m = qobject_cast<controls::MaskEdBox*>(w))
        return m->Text();
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return te->toPlainText();
    return {};
}

// Types a value as a user would: key by key, or pasted when it is long.
void enter(QWidget* w, const QString& value)
{
    if (auto* m = qobject_cast<controls::MaskEdBox*>(w)) {
        m->clearEntry();
        typeInto(m, value);
        return;
    }
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->clear();
        if (value.size() > 200)
            le->insert(value); // a paste: the box's limit applies
        else
            typeInto(le, value);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->clear();
        if (value.size() > 200)
            pe->insertPlainText(value);
        else
            typeInto(pe, value);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        te->clear();
        te->insertPlainText(value);
    }
}

void setSound(QWidget* window, const Entry& e)
{
    for (auto it = e.sound.cbegin(); it != e.sound.cend(); ++it) {
        QWidget* w = window->findChild<QWidget*>(it.key());
        if (auto* le = qobject_cast<QLineEdit*>(w))
            le->setText(it.value());
        else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
            pe->setPlainText(it.value());
    }
}

// Whether a stored row holds the box's text, as text or as the number it reads.
bool storedAsHeld(db::Connection& c, const QString& table, const QString& held)
{
    const QString want = held.trimmed();
    bool numberOk = false;
    const double number = QString(want).remove(',').toDouble(&numberOk);
    db::Recordset all = c.query(QStringLiteral("SELECT * FROM %1").arg(table));
    while (!all.eof()) {
        for (const QString& col : all.columns()) {
            const db::Field f = all.field(col);
            if (f.isNull())
                continue;
            const QString t = f.text().trimmed();
            if (t.compare(want, Qt::CaseInsensitive) == 0)
                return true;
            bool ok = false;
            const double v = t.toDouble(&ok);
            if (numberOk && ok && qAbs(v - number) < 1e-6)
                return true;
        }
        all.moveNext();
    }
    return false;
}

class EntrySweepTest : public DbTest, public ::testing::WithParamInterface<int> {};

TEST_P(EntrySweepTest, EveryBoxStoresWhatItHoldsOrTellsAndKeepsIt)
{
    const Entry entry = entries().at(GetParam());
    gEmployeeCode = QStringLiteral("E001");
    gServerDate = gServerDate2 = QStringLiteral("12/21/26");
    if (entry.rows)
        entry.rows(conn());
    // The boxes of the window, as its object tree shows them.
    QStringList boxNames;
    ui::seam::onModal(entry.window, [&](QWidget* w) {
        settle();
        entry.start(w);
        settle();
        for (QWidget* b : boxesOf(w, entry.skip))
            boxNames << b->objectName();
    });
    ASSERT_TRUE(openers::open(entry.window, { { openers::kRelease, true } }));
    ASSERT_FALSE(boxNames.isEmpty()) << "no boxes found in " << entry.name.toStdString();
    QStringList tried;
    for (const QString& boxName : boxNames) {
        for (const QString& value : typedValues()) {
            const QString what = entry.name + "." + boxName + " <- " + value.left(24) + (value.size() > 24 ? "..." : "");
            SCOPED_TRACE(what.toStdString());
            conn().execute(QStringLiteral("DELETE FROM %1 WHERE 1 = 1").arg(entry.table));
            if (entry.rows) {
                conn().execute("DELETE FROM tbFACategory");
                conn().execute("DELETE FROM tbFAUnitOfMeasure");
                entry.rows(conn());
            }
            const QString before = valueOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(entry.table));
            ui::seam::clearMessages();
            QString held, heldAfter;
            bool open = false;
            ui::seam::onModal(entry.window, [&](QWidget* w) {
                settle();
                entry.start(w);
                settle();
                setSound(w, entry);
                QWidget* box = w->findChild<QWidget*>(boxName);
                ASSERT_NE(box, nullptr);
                enter(box, value);
                held = textOf(box);
                entry.save(w);
                settle();
                heldAfter = textOf(box);
                open = w->isVisible();
            });
            ASSERT_TRUE(openers::open(entry.window, { { openers::kRelease, true } }));
            tried << entry.name + "." + boxName;
            const QStringList shown = ui::seam::messageTexts();
            for (const QString& m : shown)
                EXPECT_FALSE(showsEngineText(m)) << "an engine's words reached the user: " << m.toStdString();
            bool refused = false;
            for (const ui::seam::Message& m : ui::seam::messages())
                refused = refused || m.icon == ui::vbCritical || m.icon == ui::vbExclamation;
            const QString after = valueOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(entry.table));
            if (refused) {
                EXPECT_EQ(after, before) << "refused, yet stored";
                EXPECT_TRUE(open) << "a refused save closed the window";
                EXPECT_EQ(heldAfter, held) << "a refused save lost what was typed";
            } else {
                EXPECT_NE(after, before) << "not refused, yet nothing stored; shown: " << shown.join(" / ").toStdString();
                EXPECT_TRUE(held.trimmed().isEmpty() || storedAsHeld(conn(), entry.table, held))
                    << "stored otherwise than the box held: " << held.left(40).toStdString();
            }
        }
    }
    tried.removeDuplicates();
    std::cout << "swept " << tried.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_EQ(tried, boxNames.replaceInStrings(QRegularExpression("^"), entry.name + "."));
}

INSTANTIATE_TEST_SUITE_P(Windows, EntrySweepTest, ::testing::Range(0, int(entries().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return entries().at(info.param).name.toStdString();
                         });

} // namespace
