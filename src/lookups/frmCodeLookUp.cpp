#include "lookups/frmCodeLookUp.h"

#include "foundation/globals.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "lookups/masterfiles.h"
#include "lookups/searchkeys.h"
#include "ui/entry.h"
#include "ui/msgbox.h"
#include "ui/twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// How each kind's list looks: headings, widths of columns 1 and 2, the
// alignment of column 2, and which columns beyond the fixed one are hidden.
struct Format {
    QString headings;
    int cols;
    int width1;
    int width2;
    bool centreCode;
    QList<int> hidden;
};

const Format* formatOf(const QString& object)
{
    static const QHash<QString, Format> formats{
        { "1", { " |^Account Name |^Code ", 3, 6000, 1500, false, {} } },
        { "2", { " |^Major Category |^Code |^RefDef ", 4, 6000, 1500, false, { 3 } } },
        { "3", { " |^Supplier |^Code |^Address1 |^Address2 |^Address3 |^Tel |^Fax |^Type |Status", 10, 6200, 1500, false,
                 { 3, 4, 5, 6, 7, 8, 9 } } },
        { "4", { " |^Unit of Measure |^Code", 3, 6200, 1500, false, {} } },
        { "5", { " |^Employee |^Employee ID", 3, 6200, 1500, false, {} } },
        { "6", { " |^Department |^Department ID", 3, 5500, 2000, false, {} } },
        { "7", { " |^Item Name|^Item Code", 3, 6200, 1500, false, {} } },
        { "8", { " |^Budget Source|^Budget ID", 3, 6200, 1500, false, {} } },
        { "9", { " |^Item Name|^PRS # ", 3, 6200, 1500, true, {} } },
        { "10", { " |^Item Name|^PO # |^Item Code", 4, 6200, 1500, true, { 3 } } },
        { "11", { " |^User|^User ID", 3, 6200, 1500, false, {} } },
        { "12", { " |^Status|^Status ID", 3, 6200, 1500, true, {} } },
        { "13", { " |^Item Name|^Item Code", 3, 6200, 1500, true, {} } },
        { "14", { " |^Department|^Deparment Id", 3, 6200, 1500, true, {} } },
        { "15", { " |^Parent Department|^Parent Deparment Id", 3, 5500, 2000, true, {} } },
    };
    auto it = formats.constFind(object);
    return it == formats.constEnd() ? nullptr : &it.value();
}

} // namespace

frmCodeLookUp::frmCodeLookUp(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCodeLookUp"));
    setCaption(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, ui::twipsToPixelsY(100));

    frameHeader = new QFrame(this);
    frameHeader->setObjectName(QStringLiteral("frameHeader"));
    frameHeader->setFrameShape(QFrame::StyledPanel);
    frameHeader->setAutoFillBackground(true);
    QPalette band = frameHeader->palette();
    band.setColor(QPalette::Window, ui::vbColor(0x8B4513));
    band.setColor(QPalette::WindowText, Qt::white);
    frameHeader->setPalette(band);
    auto* header = new QHBoxLayout(frameHeader);
    imgGreenBall = new QLabel(frameHeader);
    imgGreenBall->setObjectName(QStringLiteral("imgGreenBall"));
    imgGreenBall->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(24, 24));
    lblFormName = new QLabel(QStringLiteral("Label2"), frameHeader);
    lblFormName->setObjectName(QStringLiteral("lblFormName"));
    QFont tf = lblFormName->font();
    tf.setBold(true);
    tf.setPointSizeF(tf.pointSizeF() * 1.3);
    lblFormName->setFont(tf);
    Label1 = new QLabel(QStringLiteral("Search"), frameHeader);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtSearch = new QLineEdit(frameHeader);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setMinimumWidth(ui::twipsToPixelsX(2500));
    txtSearch->installEventFilter(this);
    header->addWidget(imgGreenBall);
    header->addWidget(lblFormName, 1);
    header->addWidget(Label1);
    header->addWidget(txtSearch);
    root->addWidget(frameHeader);

    grid1 = new controls::FlexGrid(this);
    grid1->setObjectName(QStringLiteral("grid1"));
    grid1->horizontalHeader()->setMinimumSectionSize(1);
    grid1->setFixedCols(1);
    grid1->setSelectionMode(controls::FlexGrid::flexSelectionByRow);
    grid1->setCols(3);
    grid1->setRows(2);
    grid1->setColWidth(0, 0);
    auto* gridBox = new QHBoxLayout;
    const int side = ui::twipsToPixelsX(100);
    gridBox->setContentsMargins(side, 0, side, 0);
    gridBox->addWidget(grid1);
    root->addLayout(gridBox, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(side, 0, side, 0);
    cmdMaintenance = new QPushButton(QStringLiteral("Maintenance"), this);
    cmdMaintenance->setObjectName(QStringLiteral("cmdMaintenance"));
    cmdCancel = new QPushButton(QStringLiteral("&SELECT"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdClose = new QPushButton(QStringLiteral("&CLOSE"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* b : { cmdMaintenance, cmdCancel, cmdClose }) {
        b->setAutoDefault(false);
        b->setMinimumWidth(ui::twipsToPixelsX(1300));
    }
    buttons->addWidget(cmdMaintenance);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdClose);
    root->addLayout(buttons);
    setFixedSize(sizeHint());

    // The window sees every key first: an apostrophe becomes a backtick, and
    // the search box selects its text and turns light yellow on focus.
    ui::EntryBehaviour::install(this, ui::EntryBehaviour::Highlight | ui::EntryBehaviour::ApostropheToBacktick);

    connect(txtSearch, &QLineEdit::textChanged, this, [this] { SearchList(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { pick(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdMaintenance, &QPushButton::clicked, this, [this] { cmdMaintenance_Click(); });
    connect(grid1, &controls::FlexGrid::Click, this, [this] { pick(); });
    connect(grid1, &controls::FlexGrid::KeyDown, this, [this](int key, int) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            pick();
    });
}

QSize frmCodeLookUp::sizeHint() const { return { ui::twipsToPixelsX(8400), ui::twipsToPixelsY(6300) }; }

QString frmCodeLookUp::maintenanceWindow(const QString& object)
{
    if (object == QLatin1String("1")) return QStringLiteral("frmBuildAccount");
    if (object == QLatin1String("2")) return QStringLiteral("frmBuildMajorCategory");
    if (object == QLatin1String("3")) return QStringLiteral("frmBuildSupplier");
    if (object == QLatin1String("7") || object == QLatin1String("13")) return QStringLiteral("frmBuildItem");
    return {};
}

// ---------------------------------------------------------------- loading

void frmCodeLookUp::Form_Load()
{
    {
        // A new showing starts with an empty search box.
        const QSignalBlocker block(txtSearch);
        txtSearch->clear();
    }
    FormatList();
    SearchList();
    ClearResults();
    CenterForm(this);
    static const QStringList shown{ "1", "2", "3", "7", "13" };
    static const QStringList hidden{ "4", "5", "6", "8", "9", "10", "11", "12", "14", "15" };
    if (shown.contains(Object))
        cmdMaintenance->setVisible(true);
    else if (hidden.contains(Object))
        cmdMaintenance->setVisible(false);
    // Only a user who may open the master file from the main window may open it here.
    cmdMaintenance->setEnabled(lookups::mayOpenMasterFile(maintenanceWindow(Object)));
}


void frmCodeLookUp::Form_Activate() { setCurrentRow(1); }

void frmCodeLookUp::setCurrentRow(int row)
{
    // Column 0 is hidden: the current cell sits in the name column.
    grid1->setRow(row);
    grid1->setCol(1);
}

void frmCodeLookUp::Form_Unload() { Object.clear(); }

void frmCodeLookUp::FormatList()
{
    grid1->Clear();
    grid1->clearRows();
    grid1->setRows(2);
    const Format* f = formatOf(Object);
    if (!f)
        return;
    grid1->setFormatString(f->headings);
    grid1->setCols(f->cols);
    grid1->setColAlignment(1, controls::FlexGrid::flexAlignLeftCenter);
    grid1->setColAlignment(2, f->centreCode ? controls::FlexGrid::flexAlignCenterCenter
                                            : controls::FlexGrid::flexAlignLeftCenter);
    if (Object == QLatin1String("10"))
        grid1->setColAlignment(3, controls::FlexGrid::flexAlignLeftCenter);
    grid1->setColWidth(0, 0);
    grid1->setColWidth(1, f->width1);
    grid1->setColWidth(2, f->width2);
    for (int c = 3; c < f->cols; ++c)
        grid1->setColWidth(c, f->hidden.contains(c) ? 0 : 1500);
}

void frmCodeLookUp::SearchList()
{
    const QString text = txtSearch->text().trimmed();
    const int kind = Object.toInt();
    switch (kind) {
    case 1: Load_Account(text); break;
    case 2: Load_MajorCategory(QStringLiteral("2"), AccountCode, text); break;
    case 3: Load_Supplier(text); break;
    case 4: Load_UOM(text); break;
    case 5: Load_Employee(text); break;
    case 6: Load_Department(text); break;
    case 7: Load_Item(text); break;
    case 8: Load_BudgetClass(text); break;
    case 9: Load_RIVNum(text); break;
    case 10: Load_PONum(text); break;
    case 11: Load_FAUser(text); break;
    case 12: Load_FAStatus(text); break;
    case 13: Load_MasterItem(text); break;
    case 14: Load_MasterDepartment(text); break;
    case 15: Load_PDepartment(text); break;
    default: break;
    }
}

void frmCodeLookUp::ClearResults()
{
    Selected = false;
    SelectedCode.clear();
    SelectedDescription.clear();
    SupplierAddress1.clear();
    SupplierAddress2.clear();
    SupplierAddress3.clear();
    SupplierTelNum.clear();
    SupplierFaxNum.clear();
    SupplierType.clear();
    SupplierStatus.clear();
}

void frmCodeLookUp::fill(const QString& procedure, const QVariantList& args, const Columns& columns)
{
    ensureLoaded();
    try {
        fillFrom(gConn->callProcedure(procedure, args), columns);
    } catch (const std::exception& e) {
        // The list stays as it was and the window stays usable.
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical);
    }
}

void frmCodeLookUp::fillFrom(const db::Recordset& rs, const Columns& columns)
{
    const QSignalBlocker block(grid1);
    grid1->setUpdatesEnabled(false);
    grid1->clearRows();
    const int rows = std::min(std::max(0, rs.recordCount()), MaxRows);
    if (rows == 0) {
        grid1->setRows(2);
    } else {
        grid1->setRows(rows + 1);
        QList<int> index;
        for (const QString& f : columns.fields)
            index << int(rs.columns().indexOf(QRegularExpression(QRegularExpression::escape(f),
                                                                 QRegularExpression::CaseInsensitiveOption)));
        const int row = grid1->Row();
        const auto& data = rs.rows();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < index.size(); ++c) {
                if (index[c] < 0 || c + 1 >= grid1->Cols())
                    continue;
                QString text = db::Field(QString(), data[r].value(index[c])).text();
                if (c == 1 && columns.trimCode)
                    text = text.trimmed();
                grid1->setTextMatrix(r + 1, c + 1, text);
            }
        }
        if (columns.moveRow)
            setCurrentRow(rows);
        else
            setCurrentRow(std::min(row, rows));
    }
    grid1->setUpdatesEnabled(true);
}

void frmCodeLookUp::Load_Account(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchAccount"), { text }, { { "Account", "AccountCode" }, true, true });
}

void frmCodeLookUp::Load_MajorCategory(const QString& mode, const QString& accountCode, const QString& text)
{
    const QString first = mode == QLatin1String("1") ? QStringLiteral("3")
        : mode == QLatin1String("2")                 ? QStringLiteral("2")
                                                     : QString();
    fill(QStringLiteral("RidovAdedu..spFA_SearchBuildAccountMajorCategory"), { first, accountCode, text },
         { { "Major", "MajorCode" }, false, true });
}

void frmCodeLookUp::Load_Supplier(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchSupplier"), { text },
         { { "supplierName", "supplierID", "Address1", "Address2", "Address3", "TelNum", "FaxNo", "suppliertype", "Status" },
           false, true });
}

void frmCodeLookUp::Load_UOM(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchUOM"), { text }, { { "UnitofMeasure", "UnitofMeasureID" }, false, true });
}

void frmCodeLookUp::Load_Employee(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchEmployee"), { text }, { { "Employee Name", "Employee ID" }, false, true });
}

void frmCodeLookUp::Load_Department(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchDepartment"), { text }, { { "Description", "Code" }, false, true });
}

void frmCodeLookUp::Load_PDepartment(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchBuildPDepartment"), { text },
         { { "pDepartment", "pDepartmentID" }, false, true });
}

void frmCodeLookUp::Load_MasterDepartment(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchMasterDepartment_Accessory"), { text },
         { { "department", "DepartmentID" }, false, true });
}

void frmCodeLookUp::Load_Item(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchItem"), { text, QStringLiteral("0") }, { { "ItemName", "ItemID" }, false, true });
}

void frmCodeLookUp::Load_MasterItem(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchMasterItem_Accessory"), { text }, { { "item", "itemCode" }, false, true });
}

void frmCodeLookUp::Load_BudgetClass(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchBudget"), { text }, { { "BudgetClass", "BudgetClassID" }, false, true });
}

void frmCodeLookUp::Load_RIVNum(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchRIVNum"), { text }, { { "item", "RIVNum" }, false, true });
}

void frmCodeLookUp::Load_PONum(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_SearchPONum"), { text }, { { "item", "PONum", "ItemID" }, false, true });
}

void frmCodeLookUp::Load_FAUser(const QString& text)
{
    fill(QStringLiteral("RidovAdedu..spFA_LoadFAUser"), { QStringLiteral("2"), text },
         { { "User Name", "User ID" }, false, false });
}

void frmCodeLookUp::Load_FAStatus(const QString&)
{
    ensureLoaded();
    try {
        fillFrom(gConn->query(QStringLiteral("SELECT Status, StatusID FROM RidovAdedu..tbFAStatus")),
                 { { "Status", "statusID" }, false, false });
    } catch (const std::exception& e) {
        ui::MsgBox(QString::fromUtf8(e.what()), ui::vbCritical);
    }
}

// ---------------------------------------------------------------- picking

void frmCodeLookUp::pick()
{
    const int row = grid1->Row();
    Selected = true;
    SelectedCode = grid1->TextMatrix(row, 2);
    SelectedDescription = grid1->TextMatrix(row, 1);
    if (Object == QLatin1String("3")) {
        SupplierAddress1 = grid1->TextMatrix(row, 3);
        SupplierAddress2 = grid1->TextMatrix(row, 4);
        SupplierAddress3 = grid1->TextMatrix(row, 5);
        SupplierTelNum = grid1->TextMatrix(row, 6);
        SupplierFaxNum = grid1->TextMatrix(row, 7);
        SupplierType = grid1->TextMatrix(row, 8);
        SupplierStatus = grid1->TextMatrix(row, 9);
    }
    done(QDialog::Accepted);
}

void frmCodeLookUp::cmdClose_Click()
{
    Selected = false;
    done(QDialog::Rejected);
}

void frmCodeLookUp::cmdMaintenance_Click()
{
    const QString window = maintenanceWindow(Object);
    if (window.isEmpty() || !cmdMaintenance->isEnabled())
        return;
    // The master-file windows register their openers. A list opened from the
    // very window the button would open does not open it a second time.
    const auto widgets = QApplication::allWidgets();
    for (const QWidget* w : widgets)
        if (w->objectName() == window && w->isVisible())
            return;
    if (openers::open(window))
        Form_Activate();
}

// ---------------------------------------------------------------- keys

bool frmCodeLookUp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        switch (ke->key()) {
        case Qt::Key_Down:
            grid1->setFocus(Qt::TabFocusReason);
            setCurrentRow(1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true; // nothing
        default:
            break;
        }
        if (lookups::typeInUpperCase(txtSearch, ke))
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCodeLookUp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return; // the window has no cancel key
    if (lookups::enterPressesFocusedButton(this, event))
        return;
    ui::Form::keyPressEvent(event);
}
