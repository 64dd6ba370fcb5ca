#pragma once
// A PDF file written page by page, whole or not at all: the file is written
// under a temporary name and renamed into place by finish(). Each finished
// page goes into the file at once; libharu holds the fonts and pictures.
//
// Pages are drawn as Document::paintPage draws them through Qt (the viewer and
// the printer): the same positions, sizes, alignment, wrapping and clipping of
// texts, lines, boxes, fills, pictures and barcodes. Each text look's font is
// the font file the screen resolves for it, embedded in the file.
#include "reporting/document.h"

#include <QPageLayout>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace reporting {

class PdfWriter : public PageSink {
public:
    // Starts the file; throws ReportError naming the file. Without a layout
    // the pages take the one startDocument() gives.
    PdfWriter(const QString& path, const QString& title);
    PdfWriter(const QString& path, const QString& title, const QPageLayout& layout);
    // A writer that did not reach finish() leaves nothing behind.
    ~PdfWriter() override;
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Draws the page as the next page of the file; `looks` are what its texts
    // index. The page may be dropped afterwards. A text that still shows
    // pagesMark() is drawn at finish(), when the number of pages is known.
    void addPage(const Page& page, const QVector<TextLook>& looks) override;
    int pageCount() const;
    void startDocument(const QPageLayout& layout) override;
    // Completes the file and moves it into place. `pagesOf` gives the number
    // a page's pagesMark() stands for (by 0-based page); all the pages when
    // not given. The looks last given are still read. Throws ReportError
    // naming the file.
    void finish(const std::function<int(int page)>& pagesOf) override;
    void finish() { finish({}); }

private:
    struct State;
    std::unique_ptr<State> d;
};

// The font file a PDF embeds for a style: the file fontconfig gives for the
// family Qt resolves the style to, and its index in a font collection.
struct FontFile {
    QByteArray path;
    int index = 0;
};
FontFile fontFileOf(const TextStyle& style);

// Writes the document as a PDF file, whole or not at all.
void writePdf(const Document& doc, const QString& path, const QString& title);

} // namespace reporting
