/*
 * Turns a report definition, its input and the database's rows into a laid-out Document.
 * renderReport() checks the connection, builds a Renderer and calls run() once. The constructor
 * works out the page geometry; run() then fetches the master, measures the page bands and runs the
 * bodies for one document, or for one per master row. fetch() serves rows handed in, computed
 * rows, procedures and queries, and database errors on the way become ReportErrors naming what was
 * being read. With m_layout off the bodies still run, but the report header and footer are not
 * placed and the pages not finished.
 */
#include "reporting/renderer.h"

#include "db/connection.h"
#include "db/cursor.h"
#include "db/dberror.h"
#include "ui/app.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace reporting::detail {

// The reader gets a wait function only when there is progress to show; without one its queries
// stay on the caller's connection. Progress (0, 0) means that the total is unknown.
Renderer::Renderer(const ReportDefinition& def, const RenderInput& in, db::Connection& conn, const ProgressFn& progress,
                   PageSink* sink)
    : m_def(def), m_in(in), m_conn(conn), m_progress(progress), m_sink(sink),
      m_reader(conn, progress ? std::function<void()>([this] { m_progress(0, 0); }) : std::function<void()>())
{
    const QPageSize size = def.paperSize.isEmpty()
        ? QPageSize(def.paper)
        : QPageSize(def.paperSize, QPageSize::Point, QStringLiteral("Label paper"), QPageSize::ExactMatch);
    // The smallest allowed margins are 0, so the layout does not refuse the narrow margins of a
    // definition.
    m_doc.layout = QPageLayout(size, def.orientation, def.margins, QPageLayout::Point, QMarginsF(0, 0, 0, 0));
    const QSizeF sz = m_doc.pageSize();
    m_pageW = sz.width();
    m_pageH = sz.height();
    m_left = def.margins.left();
    m_contentW = m_pageW - def.margins.left() - def.margins.right();
    const bool labels = std::any_of(def.bodies.begin(), def.bodies.end(), [](const Body& b) { return b.labels.isSet(); });
    // In points: 72 wide and 144 high must remain, or 18 and 36 when a body prints labels. A page
    // 595 wide with side margins of 270 leaves 55, too little for a list but enough for labels.
    const double least = labels ? 18 : 72;
    if (m_contentW < least || m_pageH - def.margins.top() - def.margins.bottom() < least * 2)
        throw ReportError(QStringLiteral("the margins leave no room on the page"));
    // Taken once, so the time does not move on while a long report is rendered.
    m_printTime = in.printTime.isValid() ? in.printTime : QDateTime::currentDateTime();
    m_frameX = m_left;
    m_frameW = m_contentW;
    m_layout = in.layPages;
    m_cellStyle = resolve(TextStyle{});
    m_cellFm = metricsOf(m_cellStyle);
    m_cellAdv = asciiAdvances(m_cellStyle);
    findTotalledFields();
}

// Call once per Renderer: the result is moved out of it at the end.
Document Renderer::run()
{
    if (m_def.master.isSet()) {
        // The master is fetched with underMaster false, as its own query has no master row to take
        // values from.
        m_master = fetch(m_def.master.source, QStringLiteral("the master"), false);
        const QStringList cols = m_master.columns();
        // Field names are looked up in lower case; of columns that differ only in case, the last
        // one counts.
        for (int i = 0; i < cols.size(); ++i)
            m_masterCol.insert(cols[i].toLower(), i);
        // Row -1 stands for a master without rows: its fields then give a null value, while an
        // unknown field name is an error.
        m_masterRow = m_master.rows().isEmpty() ? -1 : 0;
    }
    m_inPageBand = true;
    // Both bands are measured before the first page starts, because the room for the bodies
    // depends on them.
    m_pageHeaderH = measureBand(m_def.pageHeader);
    m_pageFooterH = measureBand(m_def.pageFooter);
    m_inPageBand = false;
    // On a page 842 high with a bottom margin of 36 and a footer of 20, the bodies end at 786.
    m_bottom = m_pageH - m_def.margins.bottom() - m_pageFooterH;
    // A master that gives each row its own document still yields one document when it has no rows.
    const int documents = m_def.master.each ? qMax(1, int(m_master.rows().size())) : 1;
    for (int d = 0; d < documents; ++d) {
        m_docIndex = d;
        if (m_def.master.each)
            m_masterRow = m_master.rows().isEmpty() ? -1 : d;
        // Noted before startPage(), so the entry is the page count left by the earlier documents.
        m_docFirstPage << m_pageCount;
        startPage();
        if (!m_def.reportHeader.isEmpty()) {
            if (m_layout)
                emitBand(m_def.reportHeader);
            // The header lines are collected from the first document only, and also when no pages
            // are laid out. Texts that expand to blanks are left out.
            if (d == 0)
                for (const BandItem& it : m_def.reportHeader.items)
                    if (it.kind == BandItem::Text && itemShown(it)) {
                        const QString t = expand(it.text);
                        if (!t.trimmed().isEmpty())
                            m_doc.headerLines << t;
                    }
        }
        // The condition is checked anew for each document, with its own master row current.
        for (const Body& b : m_def.bodies)
            if (conditionHolds(b.when)) {
                // Counted in the first document only, so the number does not grow with the
                // master's rows.
                if (d == 0)
                    ++m_doc.bodiesPrinted;
                runBody(b);
            }
        if (!m_layout)
            continue;
        if (!m_def.reportFooter.isEmpty()) {
            // Room for the whole footer is asked for before any of it is placed.
            ensureRoom(measureBand(m_def.reportFooter));
            emitBand(m_def.reportFooter);
        }
        placeBottom();
    }
    if (m_layout)
        finishPages();
    // m_doc is a member, so without the explicit move the whole document would be copied.
    return std::move(m_doc);
}

QString Renderer::fileLabel() const
{
    return m_def.file.isEmpty() ? m_def.name : QDir::toNativeSeparators(m_def.file);
}

// A source is tried as named rows first, then as a procedure, then as SQL. `underMaster` says
// whether it may use fields of the current master row.
db::Recordset Renderer::fetch(const DataSource& src, const QString& what, bool underMaster)
{
    if (!src.rows.isEmpty()) {
        const auto it = m_in.rows.constFind(src.rows.toLower());
        // Rows handed in with the input win over a registered source of the same name. The name is
        // lowered for the lookup, so the input's keys have to be in lower case.
        if (it == m_in.rows.constEnd() && rowsSources().contains(src.rows.toLower()))
            return computedRows(rowsSources().value(src.rows.toLower()), what, underMaster);
        if (it == m_in.rows.constEnd())
            throw ReportError(QStringLiteral("%1 reads the rows %2, which the program has not handed the report")
                                  .arg(what, src.rows));
        return *it;
    }
    if (!src.procedure.isEmpty())
        return callProcedure(src, what, underMaster);
    // Checked before anything is bound or sent, so a statement that is refused does not reach the
    // database.
    if (!isReadingQuery(src.sql))
        throw ReportError(QStringLiteral("%1, line %2: the query of %3 is not a query; a report only reads (SELECT or WITH)")
                              .arg(fileLabel()).arg(src.line).arg(what));
    std::function<QVariant(const QString&)> master;
    // Outside a master the function stays empty, and bindQuery() gets no way to look up master
    // fields.
    if (underMaster && m_def.master.isSet())
        master = [this](const QString& name) {
            const int c = m_masterCol.value(name.toLower(), -1);
            if (c < 0)
                throw ReportError(QStringLiteral("the query uses the master field %1, which the master query does not return")
                                      .arg(name));
            return m_masterRow >= 0 ? m_master.rows()[m_masterRow].value(c) : QVariant();
        };
    const BoundQuery q = bindQuery(m_def, src.sql, m_in, m_conn.dialect(), master);
    // Reports once before the query, so a window that is due can appear before the wait begins.
    if (m_progress)
        m_progress(0, 0);
    try {
        return readOnly(q);
    } catch (const db::DbError& e) {
        throw ReportError(QStringLiteral("the query of %1 failed: %2").arg(what, e.message()));
    }
}

db::Recordset Renderer::computedRows(const RowsSource& source, const QString& what, bool underMaster)
{
    // Answers the source's questions by name: "?year" gives the parameter year, "year" the master
    // field of that name. An undeclared parameter or an unknown field throws.
    const FieldFn field = [this, underMaster, what](const QString& name) -> QVariant {
        if (name.startsWith(QLatin1Char('?'))) {
            const int i = parameterIndex(m_def, name.mid(1));
            if (i < 0)
                throw ReportError(QStringLiteral("the rows of %1 need the parameter %2, which the report does not declare")
                                      .arg(what, name.mid(1)));
            return m_in.parameterValues.value(i);
        }
        const int c = underMaster && m_def.master.isSet() ? m_masterCol.value(name.toLower(), -1) : -1;
        if (c < 0)
            throw ReportError(QStringLiteral("the rows of %1 need the master field %2, which the master query does not return")
                                  .arg(what, name));
        return m_masterRow >= 0 ? m_master.rows()[m_masterRow].value(c) : QVariant();
    };
    try {
        return source(field);
    } catch (const ReportError&) {
        // Passed on as it is; the handler below would wrap its message a second time.
        throw;
    } catch (const std::exception& e) {
        throw ReportError(QStringLiteral("the rows of %1 could not be computed: %2").arg(what, QString::fromUtf8(e.what())));
    }
}

db::Recordset Renderer::callProcedure(const DataSource& src, const QString& what, bool underMaster)
{
    QVariantList values;
    // "?from" passes the parameter from, "@id" the master field id, and other arguments go as
    // literal text. A lone "?" or "@" also counts as text.
    for (const QString& a : src.arguments) {
        if (a.startsWith('?') && a.size() > 1) {
            const int idx = parameterIndex(m_def, a.mid(1));
            if (idx < 0)
                throw ReportError(QStringLiteral("%1 passes the parameter %2, which the report does not declare")
                                      .arg(what, a.mid(1)));
            values << m_in.parameterValues.value(idx);
        } else if (a.startsWith('@') && a.size() > 1) {
            const int c = (underMaster && m_def.master.isSet()) ? m_masterCol.value(a.mid(1).toLower(), -1) : -1;
            if (c < 0)
                throw ReportError(QStringLiteral("%1 passes the master field %2, which no master query returns")
                                      .arg(what, a.mid(1)));
            values << (m_masterRow >= 0 ? m_master.rows()[m_masterRow].value(c) : QVariant());
        } else {
            values << a;
        }
    }
    if (m_progress)
        m_progress(0, 0);
    // The procedure reads in one snapshot, read-only. Rows it makes as they
    // are read (a schedule draws them from the database as they print) are
    // read in the same snapshot, held open until the body has printed them
    // and closed whichever way the body ends.
    db::Recordset rs;
    const auto failed = [&](const db::DbError& e) {
        return ReportError(QStringLiteral("the procedure %1 of %2 failed: %3").arg(src.procedure, what, e.message()));
    };
    try {
        // Opened before the call, so the procedure and the reading of its rows see the same state
        // of the database.
        auto read = std::make_unique<db::SnapshotRead>(m_conn);
        rs = m_conn.callProcedure(src.procedure, values);
        // Rows made while they are read need the snapshot after this method returns, so m_bodyRead
        // takes it over, unless one is already held. `read` is then null and is not ended below.
        if (rs.madeOnRead() && src.sortFields.isEmpty() && underMaster && m_body && !m_bodyRead)
            m_bodyRead = std::move(read);
        else if (!src.sortFields.isEmpty() && rs.isOpen() && rs.madeOnRead()) {
            // Sorting needs all the rows, so they are read while the snapshot is still open. The
            // new recordset starts without the notes, which are copied over.
            db::Recordset held = db::Recordset::fromRows(rs.columns(), rs.rows()); // sorted below: read now
            for (const QString& note : rs.notes())
                held.addNote(note);
            rs = std::move(held);
        }
        if (read)
            read->end();
    } catch (const db::DbError& e) {
        throw failed(e);
    }
    for (const QString& note : rs.notes())
        warnOnce(note);
    if (src.sortFields.isEmpty() || !rs.isOpen())
        return rs;
    // by=: the procedure's rows in the order of these fields, rows that
    // tie keeping the procedure's order.
    QVector<int> cols;
    for (const QString& f : src.sortFields) {
        int c = -1;
        // The search stops at the first column that matches, ignoring case and blanks around the
        // field name.
        for (int i = 0; i < rs.columns().size() && c < 0; ++i)
            if (rs.columns()[i].compare(f.trimmed(), Qt::CaseInsensitive) == 0)
                c = i;
        if (c < 0)
            throw ReportError(QStringLiteral("%1 sorts by %2, which the procedure %3 does not return").arg(what, f, src.procedure));
        cols << c;
    }
    QVector<QVariantList> rows = rs.rows();
    // Values are compared as text without regard to case: "Anna" and "anna" tie, and the next
    // field decides. When all fields tie, the stable sort keeps the procedure's order.
    std::stable_sort(rows.begin(), rows.end(), [&](const QVariantList& a, const QVariantList& b) {
        for (int c : cols) {
            const int cmp = QString::compare(a.value(c).toString(), b.value(c).toString(), Qt::CaseInsensitive);
            if (cmp != 0)
                return cmp < 0;
        }
        return false;
    });
    return db::Recordset::fromRows(rs.columns(), std::move(rows));
}

} // namespace reporting::detail

namespace reporting {

using namespace detail;

void registerRowsSource(const QString& name, RowsSource source)
{
    // Stored in lower case because fetch() looks it up that way; registering a name again replaces
    // its source.
    rowsSources().insert(name.toLower(), std::move(source));
}

namespace {

// A connection found lost (by an earlier print, say) is opened again first.
void requireOpen(db::Connection& conn)
{
    // Only a connection known to be lost is restored; one that is closed for another reason is an
    // error at once.
    if (!conn.isOpen() && !(conn.lost() && conn.restore()))
        throw ReportError(QStringLiteral("the report has no open connection to its database"));
}

} // namespace

Document renderReport(const ReportDefinition& def, const RenderInput& input, db::Connection& conn, const ProgressFn& progress)
{
    requireOpen(conn);
    // The Renderer ends with this call, and its reading thread with it, also when run() throws.
    return Renderer(def, input, conn, progress).run();
}

Document renderReport(const ReportDefinition& def, const RenderInput& input, db::Connection& conn, PageSink& sink,
                      const ProgressFn& progress)
{
    requireOpen(conn);
    return Renderer(def, input, conn, progress, &sink).run();
}

} // namespace reporting
