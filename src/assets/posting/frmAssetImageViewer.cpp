/*
 * Pages through an asset's photographs by writing them all to numbered cache files at load, then
 * decoding only the one on view. Form_Load fills the cache and shows the first, the buttons or a
 * click on the picture move the number, and Form_Unload deletes the files. The current position
 * and the total live only in the text of Label2 and Label1, which paging reads back as numbers.
 * m_shownNumber and m_cached tie the files to this showing.
 */
#include "assets/posting/frmAssetImageViewer.h"

#include "assets/posting/image_data.h"
#include "foundation/globals.h"
#include "ui/failure.h"
#include "ui/msgbox.h"
#include "ui/named.h"
#include "ui/twips.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

frmAssetImageViewer::frmAssetImageViewer(QWidget* parent)
    : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssetImageViewer"));
    workingValues(m_shownNumber);
    setCaption(QString());
    RA_NAMED(imgPhoto, QLabel, this)->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setMinimumSize(200, 150);
    // A QLabel has no clicked signal, so the form watches its events and eventFilter treats a
    // mouse release as Next.
    imgPhoto->installEventFilter(this);
    RA_NAMED(Label2, QLabel, this)->setText(QStringLiteral("1"));
    RA_NAMED(Label3, QLabel, this)->setText(QStringLiteral("of"));
    RA_NAMED(Label1, QLabel, this);
    RA_NAMED(Command1, QPushButton, this)->setText(QStringLiteral("<<Back"));
    RA_NAMED(Command2, QPushButton, this)->setText(QStringLiteral("Next>>"));
    RA_NAMED(Command3, QPushButton, this)->setText(QStringLiteral("close"));

    auto* pager = new QHBoxLayout;
    pager->addWidget(Command1);
    pager->addStretch();
    pager->addWidget(Label2);
    pager->addWidget(Label3);
    pager->addWidget(Label1);
    pager->addStretch();
    pager->addWidget(Command2);
    pager->addWidget(Command3);
    auto* v = new QVBoxLayout(this);
    v->addWidget(imgPhoto, 1);
    v->addLayout(pager);
    resize(720, 560);

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmAssetImageViewer::Form_Load()
{
    // Cleared before anything is read, so an asset without photographs shows nothing from an
    // earlier load. The empty Label1 then counts as 0, and Next does nothing.
    Label2->setText(QStringLiteral("1"));
    Label1->clear();
    imgPhoto->clear();
    setCaption(QString());
    // PropertyNumber is public and can be set again while the window is open; paging and deletion
    // use this copy, so they still find the files written here.
    m_shownNumber = PropertyNumber;
    m_cached = 0;
    try {
        const QList<QByteArray> photos = posting::loadPhotographs(*gConn, PropertyNumber);
        if (photos.isEmpty())
            return;
        setCaption(PropertyNumber + QStringLiteral(" images"));
        Label1->setText(QString::number(photos.size()));
        // File numbers start at 1 like the labels, list positions at 0: file 3 holds photos[2].
        for (int n = 1; n <= photos.size(); ++n) {
            posting::writeAttachmentFile(posting::viewerCacheFile(PropertyNumber, n), photos[n - 1]);
            // Raised only after a write succeeds. If the third of five throws, it stays at 2 and
            // unloading removes files 1 and 2.
            m_cached = n;
        }
        ShowImage(1);
    } catch (const std::exception& e) {
        ui::showFailure(e, QStringLiteral("%1"), ui::vbOKOnly);
    }
}

void frmAssetImageViewer::ShowImage(std::int16_t n)
{
    QPixmap picture(posting::viewerCacheFile(m_shownNumber, n));
    // A file that is missing or cannot be decoded gives a null pixmap. The message takes the
    // picture's place and paging goes on, as the position label is already set.
    if (picture.isNull()) {
        imgPhoto->setText(QStringLiteral("Photograph %1 cannot be shown: it is not a picture.").arg(n));
        return;
    }
    // Painted at the top-left corner, unscaled, over the box's area.
    QPixmap area(imgPhoto->size());
    // A new pixmap has undefined contents, so it is filled first; a photograph smaller than the
    // box leaves white around it.
    area.fill(Qt::white);
    QPainter p(&area);
    // The source rectangle has the box's size, so a larger photograph is cropped: of 1000 by 800
    // in a box of 600 by 400, only the top-left 600 by 400 shows.
    p.drawPixmap(QPoint(0, 0), picture, QRect(QPoint(0, 0), imgPhoto->size()));
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    imgPhoto->setPixmap(area);
}

void frmAssetImageViewer::Command1_Click()
{
    const int shown = Label2->text().toInt();
    if (shown > 1) {
        Label2->setText(QString::number(shown - 1));
        ShowImage(std::int16_t(shown - 1));
    }
}

void frmAssetImageViewer::Command2_Click()
{
    const int shown = Label2->text().toInt();
    // Stops at the last photograph without wrapping round: at 5 of 5 the test fails and nothing
    // changes.
    if (shown < Label1->text().toInt()) {
        Label2->setText(QString::number(shown + 1));
        ShowImage(std::int16_t(shown + 1));
    }
}

bool frmAssetImageViewer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgPhoto && event->type() == QEvent::MouseButtonRelease)
        Command2_Click();
    // The release is passed on to the base class, not consumed. Any mouse button counts as Next.
    return ui::Form::eventFilter(watched, event);
}

void frmAssetImageViewer::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    // The box is the window less 350 twips across and 1,300 down.
    const int w = qMax(50, width() - int(ui::twipsToPixelsX(350)));
    // The floor of 50 pixels keeps the size positive in a very small window. At 15 twips to the
    // pixel, 1,300 twips are about 86 pixels, so a height of 560 leaves about 474.
    const int h = qMax(50, height() - int(ui::twipsToPixelsY(1300)));
    imgPhoto->setFixedSize(w, h);
}

void frmAssetImageViewer::Form_Unload()
{
    // Only the files this showing wrote.
    for (int n = 1; n <= m_cached; ++n)
        posting::removeAttachmentFile(posting::viewerCacheFile(m_shownNumber, n));
    // Back to 0, so a second unload without a new load deletes nothing.
    m_cached = 0;
}
