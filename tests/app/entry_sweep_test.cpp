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
        QStringLiteral("0.12345"),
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

// Where a box's value is saved: the column of the entry's table, and the
// name a refusal calls the box by (empty: the box takes every value swept).
struct Saved {
    QString column;
    QString label;
};

// An entry of one window: how it is opened and started for a new record, how
// it saves, the table the record goes to, the rows it needs (put back before
// each try) and a sound value for the boxes a save needs.
struct Entry {
    QString name;   // the entry, as the sweep lists it
    QString window; // the opener's name
    QVariantMap args;
    QString table;
    std::function<void(QWidget*)> start;
    std::function<void(QWidget*)> save;
    QMap<QString, QString> sound; // box -> a value the save accepts
    QStringList rows;             // the rows the entry needs, inserted afresh before each try
    QStringList skip;             // boxes the entry fills itself (look-ups)
    // Boxes known to misbehave still: "box <- value" as the sweep lists it.
    QStringList knownFaults;
    // Every box the window offers, and where it is saved: a box found on the
    // window and not listed here, or listed and not found, fails the sweep.
    QMap<QString, Saved> boxes;
};

QAbstractButton* button(QWidget* w, const char* name)
{
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

const QStringList kMovementRows{
    "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0203', 'RADIOLOGY', 1)",
    "INSERT INTO tbFAParentDepartment (PDeptID, PDept, Status) VALUES ('0301', 'PHARMACY', 1)",
    "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode, DepartmentCode) "
    "VALUES ('E1', 'CRUZ', 'ANA', '1', '0203')",
    "INSERT INTO tbHREmployee (EmpNum, LastName, FirstName, EmployeeStatusCode, DepartmentCode) "
    "VALUES ('E2', 'REYES', 'BEN', '1', '0301')",
    "INSERT INTO tbFAMaster (ItemCode, Item, Specification, Active) VALUES ('100', 'XRAY MACHINE', '500mA', 1)",
    "INSERT INTO tbFAAssetManager (RecordNumber, ItemID, Quantity, Cancelled, Posted, PropNum, DeptID, EmpID, "
    "FAStat, isRepair) VALUES ('1', '100', 1, 0, 1, 'P-1', '0203', 'E1', '0', 0)",
};

const QVariantMap kMovementArgs{ { "FormType", "1" }, { "propNum", "P-1" }, { "DeptId", "0203" }, { "EmpID", "E1" },
                                 { "dept", "RADIOLOGY" }, { "Emp", "CRUZ, ANA" }, { "ItemName", "XRAY MACHINE" },
                                 { "Remarks", "" }, { "CanRepair", true } };

QList<Entry> entries()
{
    const auto clickOn = [](const char* name) { return [name](QWidget* w) { button(w, name)->click(); }; };
    const auto nothing = [](QWidget*) {};
    QList<Entry> list;
    list << Entry{ "frmBuildSupplier", "frmBuildSupplier", {}, "tbFASupplier", clickOn("cmdAdd"), clickOn("cmdSave"),
                   { { "txtSupplier1", "SWEEP SUPPLIER" }, { "txtAddress1", "SWEEP ST" }, { "txtContactPerson", "ANA" },
                     { "txtTelNum", "555" } },
                   {}, {}, {},
                   { { "txtSupplier1", { "SupplierName", "" } }, { "txtAddress1", { "Address1", "" } },
                     { "txtAddress2", { "Address2", "" } }, { "txtAddress3", { "Address3", "" } }, { "txtTIN", { "TIN", "" } },
                     { "txtContactPerson", { "ContactPerson", "" } }, { "txtTelNum", { "TelNum", "" } },
                     { "txtFaxNum", { "FaxNo", "" } } } };
    list << Entry{ "frmBuildUOM", "frmBuildUOM", {}, "tbFAUnitOfMeasure", clickOn("cmdAction_1"), clickOn("cmdAction_3"),
                   { { "txtUoMName", "SWEEP UNIT" } }, {}, {}, {}, { { "txtUoMName", { "UnitOfMeasure", "" } } } };
    list << Entry{ "frmBuildItem", "frmBuildItem", {}, "tbFAMaster", clickOn("cmdAdd"), clickOn("cmdSave"),
                   { { "txtItem1", "SWEEP ITEM" }, { "txtUOMID", "1" }, { "txtUnitCost", "100" }, { "txtquantity", "1" },
                     { "txtLaborcost", "0" }, { "txtAccountCode", "101" }, { "txtItemDesc", "SWEEP SPECIFICATION" } },
                   { "INSERT INTO tbFACategory (CategoryID, Category, Active) VALUES ('101', 'MEDICAL EQUIPMENT', 1)",
                     "INSERT INTO tbFAUnitOfMeasure (UnitOfMeasureID, UnitOfMeasure, Status) VALUES ('1', 'UNIT', 1)" },
                   { "txtUOMID", "txtAccountCode", "txtMajorCode" }, {},
                   { { "txtItem1", { "Item", "" } }, { "txtBrandName", { "BrandName", "" } },
                     { "txtUnitCost", { "UnitCost", "Item Cost" } }, { "txtquantity", { "Quantity", "Item Quantity" } },
                     { "txtModel", { "Model", "" } }, { "txtLaborcost", { "LaborCost", "Labor Cost" } },
                     { "txtManufacturer", { "Manufacturer", "" } }, { "txtItemDesc", { "Specification", "" } } } };
    list << Entry{ "frmBuildAccount", "frmBuildAccount", {}, "tbFACategory", clickOn("cmdAdd"), clickOn("cmdSave"),
                   { { "txtAccountCode1", "901" }, { "txtAccount1", "SWEEP ACCOUNT" }, { "txtLife", "5" }, { "txtSalval", "0.1" } },
                   {}, {}, {},
                   { { "txtAccountCode1", { "CategoryID", "" } }, { "txtAccount1", { "Category", "" } },
                     { "txtLife", { "Life", "Useful Life" } }, { "txtSalval", { "Salval", "Salvage Value" } },
                     { "txtNote", { "note", "" } }, { "txtTagSeries", { "PropertyCount", "Tag Series" } } } };
    list << Entry{ "frmBuildMajorCategory", "frmBuildMajorCategory", {}, "tbFAMajorCategory", clickOn("cmdAdd0"),
                   clickOn("cmdSave0"), { { "txtCategory", "SWEEP CATEGORY" } }, {}, {}, {},
                   { { "txtMCCode", { "MajorCode", "Major code" } }, { "txtCategory", { "Major", "" } },
                     { "txtAC1", { "Account", "" } } } };
    list << Entry{ "frmBuildDepartment", "frmBuildDepartment", {}, "tbFAParentDepartment", clickOn("cmdAdd"),
                   clickOn("cmdSave"), { { "txtDept", "SWEEP DEPARTMENT" } }, {}, {}, {},
                   { { "txtDept", { "PDept", "" } }, { "txtDeptHeadID", { "PDeptHeadID", "" } } } };
    list << Entry{ "frmAssetTransfer", "frmAssetTransfer", kMovementArgs, "tbFAAssetTransfer", nothing, clickOn("cmdSave"),
                   { { "txtReceivingDepartmentID", "0301" }, { "txtRecipientID", "E2" }, { "txtReason", "REASSIGNED" } },
                   kMovementRows, {}, {}, { { "txtReason", { "Reason", "" } } } };
    list << Entry{ "frmAssetRepair", "frmAssetRepair", kMovementArgs, "tbFAAssetRepair", nothing, clickOn("cmdSave"),
                   { { "txtReceivingDepartmentID", "0301" }, { "txtReceivingDepartment", "PHARMACY" },
                     { "txtReason", "NO POWER" } },
                   kMovementRows, {}, {}, { { "txtRemarks", { "Remarks", "" } }, { "txtReason", { "Reason", "" } } } };
    return list;
}

// The tables an entry's rows go into, emptied before each try.
QStringList tablesOf(const Entry& e)
{
    QStringList tables{ e.table };
    static const QRegularExpression into(QStringLiteral(R"(INSERT INTO (\S+))"));
    for (const QString& sql : e.rows)
        if (const auto m = into.match(sql); m.hasMatch() && !tables.contains(m.captured(1)))
            tables << m.captured(1);
    return tables;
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

// What the entry's one new row holds in the box's own column: the text
// exactly, or, for a box whose text reads as a number, that number; what is
// wrong otherwise.
QString storedProblem(db::Connection& c, const QString& table, const QString& column, const QString& held)
{
    db::Recordset rs = c.query(QStringLiteral("SELECT %1 AS Saved FROM %2").arg(column, table));
    if (rs.recordCount() != 1)
        return QStringLiteral("%1 rows stored, not one").arg(rs.recordCount());
    const db::Field f = rs.field(QStringLiteral("Saved"));
    if (!f.isNull() && f.text() == held)
        return {};
    // Codes and texts are kept without the blanks around them (a box cut at
    // its length may end in one).
    if (!f.isNull() && held != held.trimmed() && f.text() == held.trimmed())
        return {};
    // A box whose filter took none of the keys holds nothing, which is stored as none.
    if (held.isEmpty() && (f.isNull() || f.text().isEmpty() || f.text() == QLatin1String("0")))
        return {};
    try {
        const db::Currency typed = db::Currency::parse(held, 4, db::Currency::Excess::Refuse);
        if (!f.isNull() && f.toCurrency() == typed)
            return {};
    } catch (const std::exception&) {
    }
    return QStringLiteral("%1 holds \"%2\", the box held \"%3\"")
        .arg(column, f.isNull() ? QStringLiteral("NULL") : f.text().left(40), held.left(40));
}

class EntrySweepTest : public DbTest, public ::testing::WithParamInterface<int> {};

TEST_P(EntrySweepTest, EveryBoxStoresWhatItHoldsOrTellsAndKeepsIt)
{
    const Entry entry = entries().at(GetParam());
    gEmployeeCode = QStringLiteral("E001");
    // A user who may open every window swept; transfers and repairs offered.
    conn().execute("INSERT INTO access (UserID, AccessID, CanAccess) SELECT 'E001', AccessID, '1' FROM accesstypes");
    gShowRepairButton = gShowTransferButton = true;
    gServerDate = gServerDate2 = QStringLiteral("12/21/26");
    for (const QString& sql : entry.rows)
        conn().execute(sql);
    // The boxes of the window, as its object tree shows them.
    QStringList boxNames;
    bool opened = false;
    ui::seam::onModal(entry.window, [&](QWidget* w) {
        opened = true;
        settle();
        entry.start(w);
        settle();
        for (QWidget* b : boxesOf(w, entry.skip))
            boxNames << b->objectName();
    });
    ASSERT_TRUE(openers::open(entry.window, entry.args));
    ASSERT_TRUE(opened) << entry.window.toStdString() << " did not open; shown: " << ui::seam::messageTexts().join(" / ").toStdString();
    ASSERT_FALSE(boxNames.isEmpty()) << "no boxes found in " << entry.name.toStdString();
    QStringList tried;
    for (const QString& boxName : boxNames) {
        for (const QString& value : typedValues()) {
            const QString what = entry.name + "." + boxName + " <- " + value.left(24) + (value.size() > 24 ? "..." : "");
            SCOPED_TRACE(what.toStdString());
            for (const QString& t : tablesOf(entry))
                conn().execute(QStringLiteral("DELETE FROM %1").arg(t));
            for (const QString& sql : entry.rows)
                conn().execute(sql);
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
            ASSERT_TRUE(openers::open(entry.window, entry.args));
            tried << entry.name + "." + boxName;
            const QString fault = boxName + " <- " + value.left(24);
            const bool known = entry.knownFaults.contains(fault);
            const QStringList shown = ui::seam::messageTexts();
            QStringList problems;
            for (const QString& m : shown)
                if (showsEngineText(m))
                    problems << "an engine's words reached the user: " + m;
            bool refused = false;
            for (const ui::seam::Message& m : ui::seam::messages())
                refused = refused || m.icon == ui::vbCritical || m.icon == ui::vbExclamation;
            const QString after = valueOf(QStringLiteral("SELECT COUNT(*) FROM %1").arg(entry.table));
            const Saved saved = entry.boxes.value(boxName);
            if (refused) {
                if (after != before)
                    problems << "refused, yet stored";
                if (!open)
                    problems << "a refused save closed the window";
                if (heldAfter != held)
                    problems << "a refused save lost what was typed";
                if (saved.label.isEmpty())
                    problems << "refused a value the box takes: " + shown.join(" / ");
                else if (!shown.join('\n').contains(saved.label))
                    problems << "the refusal does not name the " + saved.label + ": " + shown.join(" / ");
            } else {
                if (after == before)
                    problems << "not refused, yet nothing stored; shown: " + shown.join(" / ");
                else if (const QString wrong = storedProblem(conn(), entry.table, saved.column, held); !wrong.isEmpty())
                    problems << "stored otherwise than the box held: " + wrong;
            }
            if (known)
                std::cout << "known fault " << entry.name.toStdString() << "." << fault.toStdString() << ": "
                          << (problems.isEmpty() ? "no longer seen" : problems.join("; ").toStdString()) << std::endl;
            else if (!problems.isEmpty())
                ADD_FAILURE() << what.toStdString() << ": " << problems.join("; ").toStdString();
        }
    }
    tried.removeDuplicates();
    std::cout << "swept " << tried.join(QStringLiteral(", ")).toStdString() << std::endl;
    // The boxes found are the boxes the entry lists, each swept.
    QStringList found = boxNames, listed = entry.boxes.keys();
    found.sort();
    listed.sort();
    EXPECT_EQ(found, listed);
    EXPECT_EQ(tried.size(), listed.size());
}

INSTANTIATE_TEST_SUITE_P(Windows, EntrySweepTest, ::testing::Range(0, int(entries().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return entries().at(info.param).name.toStdString();
                         });

} // namespace
