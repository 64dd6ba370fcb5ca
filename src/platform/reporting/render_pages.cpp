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
        return int(m_doc.pages.size());
    const int d = m_pageDoc[index];
    const int next = d + 1 < m_docFirstPage.size() ? m_docFirstPage[d + 1] : int(m_doc.pages.size());
    return next - m_docFirstPage[d];
}

double Renderer::pageTop(int pageIndex) const
{
    return m_def.margins.top() + (pageNumberOf(pageIndex) >= pageHeaderFrom() ? m_pageHeaderH : 0);
}

void Renderer::startPage()
{
    if (!m_doc.pages.isEmpty())
        m_doc.pages.last().squeeze();
    m_doc.pages.append(Page{});
    m_pageDoc << m_docIndex;
    m_y = pageTop(int(m_doc.pages.size()) - 1);
    m_headingsOnPage = false;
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
    return m_y <= pageTop(int(m_doc.pages.size()) - 1) + 0.01 + (m_headingsOnPage ? headingsHeight() : 0);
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

void Renderer::finishPages()
{
    m_inPageBand = true;
    const int total = int(m_doc.pages.size());
    for (int i = 0; i < total; ++i) {
        m_pageIndexForBands = i;
        if (m_def.master.each)
            m_masterRow = m_master.rows().isEmpty() ? -1 : m_pageDoc[i];
        Page& pg = m_doc.pages[i];
        const int first = pg.itemCount();
        if (pageNumberOf(i) >= pageHeaderFrom())
            layoutBand(m_def.pageHeader, m_def.margins.top(), &pg);
        if (!m_def.pageFooter.isEmpty())
            layoutBand(m_def.pageFooter, m_pageH - m_def.margins.bottom() - m_pageFooterH, &pg);
        // {Pages} is known now; only page bands show it.
        if (m_pagesMarked) {
            const QString pages = QString::number(pagesOf(i));
            for (int k = 0; k < pg.itemCount(); ++k) {
                const PageItem& it = pg.items()[k];
                if (it.kind == DocItem::Text && (k >= first || m_pagesMarkedInBody) && pg.text(it).contains(kPagesMark))
                    pg.setText(k, pg.text(it).toString().replace(kPagesMark, pages));
            }
        }
        pg.squeeze();
    }
    m_inPageBand = false;
    m_pageIndexForBands = -1;
}

} // namespace reporting::detail
