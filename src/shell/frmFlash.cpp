/*
 * Fills a three-column grid from three status queries and turns over a line of banner texts on a
 * timer until the window unloads. kLists ties each query to its result field, grid column and
 * wording, so loadLists can run the same steps for all three. Form_Load sizes the grid before it
 * reads, because loadLists writes into rows that must already exist. m_counter, moved on by each
 * tick, decides which banner text is shown and for how long.
 */
#include "shell/frmFlash.h"

#include "controls/flexgrid.h"
#include "foundation/globals.h"
#include "foundation/formopen.h"
#include "shell/shell_data.h"
#include "ui/entry.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

using controls::FlexGrid;

namespace {

openers::Registrar opener(QStringLiteral("frmFlash"), [](const QVariantMap& args) { openers::showForm<frmFlash>(args, true); });

// Data rows the grid has at least; the heading row comes on top, giving 20 rows.
constexpr int kListRows = 19;

// One list: the mode handed to the query, the field to read, the wording before the count and
// before each cell, and the grid column to fill.
struct StatusList {
    const char* mode;
    const char* column;
    const char* label;
    const char* cell;
    int gridColumn;
};
// The order must match the labels array in loadLists, which is walked with the same index. A
// record of mode "1" with forPO 25 appears as "RIV #: 25" in column 1.
const StatusList kLists[] = {
    { "1", "forPO", "For PO:", "RIV #: ", 1 },
    { "2", "forCA", "For CA:", "PO #: ", 2 },
    { "3", "withBO", "With Back Order:", "PO #: ", 3 },
};

// The text colour is set through the palette's WindowText role, the one a label draws its text
// with.
void setLabelFont(QLabel* l, bool bold, const QColor& colour)
{
    QFont f = l->font();
    f.setPointSize(10);
    f.setBold(bold);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

} // namespace

// The four entries match the modulus in Timer2_Timer, and entry 0 is the one shown there in bold
// and for longer. Adding or removing a text means changing that modulus too.
QStringList frmFlash::bannerTexts()
{
    return { QStringLiteral("Call EDP for assistance"), QStringLiteral("RidovAdedu Fixed Asset Register"),
             QStringLiteral("Property, purchasing and accounting of the hospital"),
             QStringLiteral("Version ") + QApplication::applicationVersion() };
}

frmFlash::frmFlash()
{
    setObjectName(QStringLiteral("frmFlash"));
    workingValues(m_counter);
    setWindowFlag(Qt::FramelessWindowHint, true);

    RA_NAMED(fraHeader, QFrame, this)->setFrameShape(QFrame::StyledPanel);
    RA_NAMED(imgPreview, QLabel, fraHeader)->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    RA_NAMED(Label2, QLabel, fraHeader)->setText(QStringLiteral("RidovAdedu"));
    RA_NAMED(Label1, QLabel, fraHeader)->setText(QStringLiteral("Transaction Status"));
    QFont title = Label1->font();
    title.setPointSize(title.pointSize() + 6);
    title.setBold(true);
    Label1->setFont(title);
    RA_NAMED(frameStatus, QFrame, this)->setFrameShape(QFrame::StyledPanel);
    RA_NAMED(gridStatus, FlexGrid, frameStatus);
    RA_NAMED(lblforPO, QLabel, frameStatus);
    RA_NAMED(lblforCA, QLabel, frameStatus);
    RA_NAMED(lblwithBO, QLabel, frameStatus);
    RA_NAMED(cmdProceed, QPushButton, this)->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cmdProceed->setText(QStringLiteral("&Proceed"));
    RA_NAMED(Frame1, QFrame, this)->setFrameShape(QFrame::StyledPanel);
    RA_NAMED(lblCalvex, QLabel, Frame1)->setAlignment(Qt::AlignCenter);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    auto* header = new QHBoxLayout(fraHeader);
    header->addWidget(imgPreview);
    auto* names = new QVBoxLayout;
    names->addWidget(Label2);
    names->addWidget(Label1);
    header->addLayout(names, 1);
    auto* counts = new QHBoxLayout;
    for (QLabel* l : { lblforPO, lblforCA, lblwithBO })
        counts->addWidget(l);
    auto* status = new QVBoxLayout(frameStatus);
    status->addWidget(gridStatus, 1);
    status->addLayout(counts);
    auto* banner = new QHBoxLayout(Frame1);
    banner->addWidget(lblCalvex);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Frame1, 1);
    bottom->addWidget(cmdProceed);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraHeader);
    layout->addWidget(frameStatus, 1);
    layout->addLayout(bottom);
    setMinimumSize(560, 520);

    ui::EntryBehaviour::install(this, ui::EntryBehaviour::ApostropheToBacktick);
    // Unloading the window also stops the banner, through Form_Unload.
    connect(cmdProceed, &QPushButton::clicked, this, [this] { Unload(); });
    connect(Timer2, &QTimer::timeout, this, &frmFlash::Timer2_Timer);
}

void frmFlash::Form_Load()
{
    // Bars separate the columns and ^ centres them. The first column has no heading and is given
    // width 0 below, so the lists start at column 1.
    gridStatus->setFormatString(QStringLiteral(" |^For Order |^For Receiving |^With Back Order "));
    gridStatus->setRows(kListRows + 1);
    gridStatus->setColWidth(0, 0);
    gridStatus->setRowHeight(0, 400);
    for (int c = 1; c <= 3; ++c) {
        gridStatus->setColWidth(c, 2200);
        gridStatus->setColAlignment(c, FlexGrid::flexAlignCenterCenter);
    }
    Timer2->setInterval(500);
    Timer2->start();
    // The lists are read one after another, so a failing query leaves the ones before it on the
    // screen.
    try {
        loadLists();
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbCritical);
    }
}

// Without this the timer would go on ticking for a window that is closed while its object lives
// on.
void frmFlash::Form_Unload() { Timer2->stop(); }

void frmFlash::loadLists()
{
    // Cleared first because an empty list is skipped below and so leaves its label blank.
    for (QLabel* l : { lblforPO, lblforCA, lblwithBO })
        l->setText(QString());
    QLabel* labels[] = { lblforPO, lblforCA, lblwithBO };
    for (int i = 0; i < 3; ++i) {
        const StatusList& list = kLists[i];
        db::Recordset rs = shell::transactionStatus(*gConn, QLatin1String(list.mode));
        if (rs.recordCount() == 0)
            continue;
        // The label carries the full count, for example "For PO: 25". Those 25 records need 26
        // rows with the heading, more than the initial 20, so the grid grows.
        labels[i]->setText(QLatin1String(list.label) + QLatin1Char(' ') + QString::number(rs.recordCount()));
        // A list longer than the grid's rows makes the grid grow.
        if (rs.recordCount() + 1 > gridStatus->Rows())
            gridStatus->setRows(rs.recordCount() + 1);
        // Each list starts again at row 1 in its own column, so entries side by side in a row have
        // nothing to do with each other.
        int row = 1;
        for (; !rs.eof(); rs.moveNext(), ++row) {
            gridStatus->setTextMatrix(row, list.gridColumn,
                                      QLatin1String(list.cell) + rs.field(QLatin1String(list.column)).text());
            gridStatus->setRow(row);
        }
        rs.close();
    }
}

void frmFlash::Timer2_Timer()
{
    // Runs 1, 2, 3, 0 and round again; since the counter starts at 0, the first tick shows text 1.
    m_counter = std::int16_t((m_counter + 1) % 4);
    const QStringList texts = bannerTexts();
    lblCalvex->setText(texts.at(m_counter));
    // The interval set here is how long the text just shown stays: 2000 ms for text 0 and 500 ms
    // for each of the others, so a full round takes 3500 ms.
    if (m_counter == 0) {
        setLabelFont(lblCalvex, true, ui::vbColor(255));
        Timer2->setInterval(2000);
    } else {
        setLabelFont(lblCalvex, false, Qt::black);
        Timer2->setInterval(500);
    }
}
