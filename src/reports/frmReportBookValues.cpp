/*
 * Asks for an account and an acquisition date range and prints a schedule of book values or
 * depreciation values. One window class serves both reports: the Figures value given at
 * construction selects the texts from a fixed configuration and later tells printSchedule what to
 * print. Two openers, one for each report, create a new window every time.
 */
#include "reports/frmReportBookValues.h"

#include "controls/dtpicker.h"
#include "foundation/mod_Global.h"
#include "foundation/openers.h"
#include "ui/named.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using reports::Figures;

// The texts in which the two reports differ. The name becomes the window's object name, while
// title and description go into its header.
struct Configuration {
    const char* name;
    const char* title;
    const char* description;
    const char* caption; // of the report viewer
};

// Any value other than BookValues gets the depreciation texts, so a further kind of figures would
// need its own case here.
const Configuration& configuration(Figures f)
{
    // Both entries are static, so the returned reference stays valid after the call.
    static const Configuration book{ "frmReportBookValues", "Book Values",
                                     "This generates the book values of items based on the computed depreciated values for "
                                     "each year covered in all the item's life year.",
                                     "Book Values of Depreciable Items" };
    static const Configuration depreciation{ "frmReportDepreciationValues", "Depreciation Values",
                                             "This generates the depreciation values of items displaying the depreciated "
                                             "amount for each year covered in all the item's life year.",
                                             "Depreciated Values of Items" };
    return f == Figures::BookValues ? book : depreciation;
}

// Each opening is a new window, modal.
template <class T>
void openFresh(const QVariantMap&)
{
    // The window lives on the stack and is destroyed when showModal returns, so no entry carries
    // over to the next opening.
    T w;
    w.showModal();
}

// Each name is tied to its own instance of openFresh, which makes the window type part of the
// registration.
openers::Registrar bookValues(QStringLiteral("frmReportBookValues"), openFresh<frmReportBookValues>);
openers::Registrar depreciationValues(QStringLiteral("frmReportDepreciationValues"), openFresh<frmReportDepreciationValues>);

} // namespace

frmReportBookValues::frmReportBookValues(Figures figures, QWidget* parent)
    : ui::Form(parent), m_figures(figures)
{
    const Configuration& c = configuration(figures);
    setObjectName(QLatin1String(c.name));
    setCaption(QString());
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFrame* header = reports::headerFrame(this, QLatin1String(c.title), QLatin1String(c.description));
    // The labels are made by headerFrame and found here by object name. findChild gives null if no
    // such label exists, so the names must agree with those set there.
    lblTitle = header->findChild<QLabel*>(QStringLiteral("lblTitle"));
    lblDescription = header->findChild<QLabel*>(QStringLiteral("lblDescription"));
    RA_NAMED(txtAccountCode, QLineEdit, this);
    RA_NAMED(cmdAccount, QPushButton, this);
    RA_NAMED(txtAccount, QLineEdit, this);
    RA_NAMED(dtAcqDate1, controls::DTPicker, this)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(dtAcqDate2, controls::DTPicker, this)->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    RA_NAMED(cmdPrint, QPushButton, this);
    RA_NAMED(cmdClose, QPushButton, this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Account Code"), this), 0, 0);
    grid->addLayout(reports::codeRow(txtAccountCode, cmdAccount, txtAccount, [this] { cmdAccount_Click(); }), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Acquisition Date"), this), 1, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtAcqDate1);
    dates->addWidget(new QLabel(QStringLiteral("-"), this));
    dates->addWidget(dtAcqDate2);
    dates->addStretch(1);
    grid->addLayout(dates, 1, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(header);
    lay->addLayout(grid);
    lay->addLayout(reports::buttonRow(cmdPrint, cmdClose));
    // Holds the window at the size its contents ask for; the user cannot resize it.
    lay->setSizeConstraint(QLayout::SetFixedSize);
    // Code box, first date, second date, Print, "...", name box, Close.
    setTabOrder(txtAccountCode, dtAcqDate1);
    // Each call places its second control right after its first, so the calls form a chain and
    // have to stay in this order.
    setTabOrder(dtAcqDate1, dtAcqDate2);
    setTabOrder(dtAcqDate2, cmdPrint);
    setTabOrder(cmdPrint, cmdAccount);
    setTabOrder(cmdAccount, txtAccount);
    setTabOrder(txtAccount, cmdClose);

    // Enter leads through the dates: from the first it moves on, from the second it prints.
    reports::onEnter(dtAcqDate1, [this] { reports::moveOn(dtAcqDate1); });
    reports::onEnter(dtAcqDate2, [this] { cmdPrint_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { Unload(); });
}

// Starts with no account and with the server's current date at both ends of the range.
void frmReportBookValues::Form_Load()
{
    CenterForm(this);
    txtAccountCode->clear();
    txtAccount->clear();
    dtAcqDate1->setValue(reports::serverDate());
    dtAcqDate2->setValue(reports::serverDate());
}

void frmReportBookValues::cmdAccount_Click() { reports::lookUpAccount(txtAccountCode, txtAccount); }

// Prints for the code as it stands in the box, so a typed code works without using the lookup
// button.
void frmReportBookValues::cmdPrint_Click()
{
    const QString code = txtAccountCode->text().trimmed();
    // The dates are checked only after the code has passed, so the user deals with one problem at
    // a time.
    if (!reports::accountChecked(code) || !reports::datesInOrder(dtAcqDate1, dtAcqDate2))
        return;
    // m_figures selects both the figures and the viewer's caption, which keeps the two in
    // agreement.
    reports::printSchedule(m_figures, code, dtAcqDate1->Value(), dtAcqDate2->Value(), QLatin1String(configuration(m_figures).caption));
}
