/*
 * Builds the accessory window and registers it to be opened by name with an access code. The
 * constructor does all the work: it creates and names the widgets first, then hands them to nested
 * layouts, which stack the heading, description, grid, navigation row and button row from top to
 * bottom.
 */
#include "shell/frmAssetAccessory.h"

#include "foundation/formopen.h"
#include "lookups/ctlGrid.h"
#include "ui/named.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Registered during static initialization; the form itself is not built until the lambda runs.
openers::Registrar opener(QStringLiteral("frmAssetAccessory"),
                          [](const QVariantMap& args) { openers::showForm<frmAssetAccessory>(args, false); },
                          openers::accessCode(QStringLiteral("4"), QStringLiteral("Accessories")));
} // namespace

frmAssetAccessory::frmAssetAccessory()
{
    setObjectName(QStringLiteral("frmAssetAccessory"));
    setCaption(QStringLiteral("Accessory"));

    // Each RA_NAMED line has to come before any other use of its member, which holds no valid
    // pointer until then.
    RA_NAMED(lblHeading, QLabel, this)->setText(QStringLiteral("Accessory"));
    QFont f = lblHeading->font();
    // Sized from the label's own font, so the heading follows the application font: 9 points
    // become 15.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblHeading->setFont(f);
    RA_NAMED(lblDescription, QLabel, this)->setText(QStringLiteral("Description"));
    RA_NAMED(txtDescription, QLineEdit, this);
    RA_NAMED(ctlGrid1, ctlGrid, this);
    ctlGrid1->setCols(3);
    // Row 0 takes the headings, which leaves row 1 blank. Column 0 is a narrow one without a
    // heading.
    ctlGrid1->setRows(2);
    ctlGrid1->SetText(0, 1, QStringLiteral("Accessory"));
    ctlGrid1->SetText(0, 2, QStringLiteral("Remarks"));
    ctlGrid1->SetColWidth(0, 300);
    ctlGrid1->SetColWidth(1, 3600);
    ctlGrid1->SetColWidth(2, 3000);
    RA_NAMED(cmdAdd, QPushButton, this)->setText(QStringLiteral("&Add"));
    RA_NAMED(cmdEdit, QPushButton, this)->setText(QStringLiteral("&Edit"));
    RA_NAMED(cmdSave, QPushButton, this)->setText(QStringLiteral("&Save"));
    RA_NAMED(cmdCancel, QPushButton, this)->setText(QStringLiteral("Ca&ncel"));
    RA_NAMED(cmdClose, QPushButton, this)->setText(QStringLiteral("&Close"));
    RA_NAMED(cmdFirst, QPushButton, this)->setText(QStringLiteral("|<"));
    RA_NAMED(cmdPrevious, QPushButton, this)->setText(QStringLiteral("<"));
    RA_NAMED(cmdNext, QPushButton, this)->setText(QStringLiteral(">"));
    RA_NAMED(cmdLast, QPushButton, this)->setText(QStringLiteral(">|"));
    // In a dialog, Enter presses an auto-default button; this keeps Enter in the description field
    // from doing so.
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdSave, cmdCancel, cmdClose, cmdFirst, cmdPrevious, cmdNext, cmdLast })
        b->setAutoDefault(false);

    auto* description = new QHBoxLayout;
    description->addWidget(lblDescription);
    description->addWidget(txtDescription, 1);
    auto* navigation = new QHBoxLayout;
    for (QPushButton* b : { cmdFirst, cmdPrevious, cmdNext, cmdLast })
        navigation->addWidget(b);
    navigation->addStretch(1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : { cmdAdd, cmdEdit, cmdSave, cmdCancel })
        buttons->addWidget(b);
    // The stretch pushes Close to the right edge, apart from the record buttons.
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHeading);
    layout->addLayout(description);
    // Only the grid has a stretch factor, so it takes the extra height when the window grows.
    layout->addWidget(ctlGrid1, 1);
    layout->addLayout(navigation);
    layout->addLayout(buttons);
    resize(620, 400);
}
