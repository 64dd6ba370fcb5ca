// Pages of a report: starting and breaking them, the bottom band, the page count.
#include "reporting/renderer.h"

namespace reporting::detail {

int Renderer::pageNumberOf(int index) const
{
    if (!m_def.master.restartPages || index < 0 || index >= m_pageDoc.size())
        return index + 1;
    return index - m_docFirstPage[m_pageDoc[index]] + 1;
}

int Renderer::pagesOf(int index) const
{
    if (!m_def.master.restartPages)
        return m_pageCount;
    const int d = m_pageDoc[index];
    const int next = d + 1 < m_docFirstPage.size() ? m_docFirstPage[d + 1] : m_pageCount;
    return next - m_docFirstPage[d];
}

double Renderer::pageTop(int pageIndex) const
{
    return m_def.margins.top() + (pageNumberOf(pageIndex) >= pageHeaderFrom() ? m_pageHeaderH : 0);
}

void Renderer::startPage()
{
    if (m_sink && m_pageCount == 0)
        m_sink->startDocument(m_doc.layout);
    if (!m_doc.pages.isEmpty() && (m_sink || m_layout))
        closePage();
    m_doc.pages.append(Page{});
    ++m_pageCount;
    m_pageDoc << m_docIndex;
    m_y = pageTop(m_pageCount - 1);
    m_headingsOnPage = false;
}

void Renderer::closePage()
{
    // The page bands of the page are laid out as its document's, then the
    // page goes to the sink or is packed for good (only the number of pages
    // is put in later); the renderer never looks back at an earlier page.
    const int index = m_pageCount - 1;
    const int row = m_masterRow;
    finishPage(index, m_doc.pages.last());
    m_masterRow = row;
    if (!m_sink)
        return;
    m_sink->addPage(m_doc.pages.last(), m_doc.looks);
    m_doc.pages.clear();
}

void Renderer::newPage()
{
    const bool carrying = m_body && m_inDetail && (m_body->pageTotals || m_body->carryForward) && hasTotals();
    if (carrying && m_lastRowDone >= 0) {
        const double save = m_reserve;
        m_reserve = 0;
        if (m_body->pageTotals && m_lastRowDone >= m_pageFirstRow)
            emitTotals(m_body->pageTotalLabel, m_pageFirstRow, m_lastRowDone + 1, false);
        if (m_body->carryForward)
            emitTotals(m_body->carriedLabel, 0, m_lastRowDone + 1, false);
        m_reserve = save;
    }
    startPage();
    if (m_showHeadings)
        emitHeadings();
    if (carrying && m_body->carryForward && m_lastRowDone >= 0)
        emitTotals(m_body->broughtLabel, 0, m_lastRowDone + 1, false);
    m_pageFirstRow = m_lastRowDone + 1;
}

bool Renderer::atPageTop() const
{
    return m_y <= pageTop(m_pageCount - 1) + 0.01 + (m_headingsOnPage ? headingsHeight() : 0);
}

void Renderer::ensureRoom(double h)
{
    if (m_y + h > limit() + 0.01 && !atPageTop())
        newPage();
}

void Renderer::placeBottom()
{
    if (m_def.bottom.isEmpty())
        return;
    const double h = measureBand(m_def.bottom);
    if (m_y + h > m_bottom + 0.01 && !atPageTop())
        newPage();
    layoutBand(m_def.bottom, qMax(m_y, m_bottom - h), &page());
    m_y = m_bottom;
}

void Renderer::finishPage(int index, Page& pg)
{
    const bool inBand = m_inPageBand;
    m_inPageBand = true;
    m_pageIndexForBands = index;
    if (m_def.master.each)
        m_masterRow = m_master.rows().isEmpty() ? -1 : m_pageDoc[index];
    if (!m_sink) {
        if (m_bandsFrom.size() <= index)
            m_bandsFrom.resize(index + 1);
        m_bandsFrom[index] = pg.itemCount();
    }
    if (pageNumberOf(index) >= pageHeaderFrom())
        layoutBand(m_def.pageHeader, m_def.margins.top(), &pg);
    if (!m_def.pageFooter.isEmpty())
        layoutBand(m_def.pageFooter, m_pageH - m_def.margins.bottom() - m_pageFooterH, &pg);
    if (m_sink)
        pg.squeeze();
    else
        pg.pack();
    m_pageIndexForBands = -1;
    m_inPageBand = inBand;
}

void Renderer::finishPages()
{
    if (!m_doc.pages.isEmpty())
        closePage();
    if (m_sink) {
        m_sink->finish([this](int page) { return pagesOf(page); });
        return;
    }
    // {Pages} is known now: filled into the packed pages' page bands (and
    // their bodies, where a body shows it too).
    if (m_pagesMarked)
        for (int i = 0; i < m_pageCount; ++i)
            m_doc.pages[i].fillPagesMark(QString::number(pagesOf(i)), m_pagesMarkedInBody ? 0 : m_bandsFrom.value(i));
}

} // namespace reporting::detail
