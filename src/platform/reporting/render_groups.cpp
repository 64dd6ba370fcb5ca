// Bodies of a report: their columns, groups, export rows and the walk over the rows.
#include "reporting/renderer.h"

#include <QSet>
#include <algorithm>

namespace reporting::detail {

// Walks the rows of each body once and turns them into pages and a table for export. runBody()
// drives it: loadBody() fetches the rows and prepares the columns, then for each row enterRow()
// closes and opens groups, printRow() lays out and exports it, and releaseRowsBefore() drops what
// is no longer needed. closeBody() adds the last totals and releaseBody() clears the state. The
// steps share m_row and the range m_aggFrom to m_aggTo, which say what a template shows, so each
// step sets them before it expands or measures anything.
bool Renderer::conditionHolds(const Condition& w) const
{
    if (w.parameter.isEmpty())
        return true;
    const int idx = parameterIndex(m_def, w.parameter);
    if (idx < 0)
        throw ReportError(QStringLiteral("a body depends on the parameter %1, which the report does not declare").arg(w.parameter));
    // Compared as displayed text, trimmed but case-sensitive.
    const QString v = displayValue(m_in.parameterValues.value(idx), m_def.parameters[idx].type, QString()).trimmed();
    bool any = false;
    for (const QString& c : w.values)
        any = any || v == c.trimmed();
    // Any operator other than <> counts as equals. With the values A and B, a parameter of B fails
    // <>; with no values at all, <> holds and equals does not.
    return w.op == "<>" ? !any : any;
}

QString Renderer::groupKey(const Group& g, int row) const
{
    return groupKeyOf(fieldValue(g.field, row));
}

QString Renderer::groupKeyOf(const QVariant& v)
{
    // Null gets a key of its own, so that null rows and rows with an empty text form separate
    // groups.
    return v.isNull() ? QStringLiteral("\x02null") : v.toString();
}

bool Renderer::sameGroup(const Group& g, int a, int b) const
{
    // Asked several times a row: texts (the common keys) are compared
    // without being copied.
    const int c = columnIndex(g.field);
    // Names that are not body columns and rows out of range take the slow way through
    // fieldValue(), which may find a master field, return null or throw.
    if (c < 0 || a < 0 || b < 0 || a >= m_rows.size() || b >= m_rows.size())
        return groupKey(g, a) == groupKey(g, b);
    const QVariant& x = valueAt(a, c);
    const QVariant& y = valueAt(b, c);
    if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString && !x.isNull() && !y.isNull())
        return *static_cast<const QString*>(x.constData()) == *static_cast<const QString*>(y.constData());
    // Other types are compared by their text, so the number 5 and the text 5 fall in one group,
    // and two nulls do as well.
    return groupKeyOf(x) == groupKeyOf(y);
}

QList<TreeNode>* Renderer::treeLevel(int level)
{
    QList<TreeNode>* l = &m_doc.tree;
    // Follows the last node at each level, since that is the group open now. If an outer level has
    // no node yet, the descent stops there and the node lands higher up.
    for (int i = 0; i < level && !l->isEmpty(); ++i)
        l = &l->last().children;
    return l;
}

void Renderer::makeColumns(const Body& b)
{
    m_cols.clear();
    QSet<int> done;
    for (const Column& c : b.columns) {
        if (c.repeat < 0) {
            // A condition that reads fields can differ from row to row, so its column is kept
            // here; the others are settled once for the whole body.
            if (c.condition.isSet() && !c.condition.readsFields() && !holds(c.condition))
                continue;
            m_cols << c;
            continue;
        }
        if (done.contains(c.repeat))
            continue;
        // A repeated set is written out in full where its first member stands. Members A and B
        // repeated twice give A1 B1 A2 B2, and later members are skipped.
        done.insert(c.repeat);
        const ColumnSet& set = b.repeats[c.repeat];
        QList<Column> members;
        for (const Column& m : b.columns)
            if (m.repeat == c.repeat)
                members << m;
        const bool automatic = set.count.compare("auto", Qt::CaseInsensitive) == 0;
        // An automatic count tries up to kMaxRepeat copies and ends at the first one whose leading
        // field the query does not return. This needs m_col to be filled already.
        const int count = automatic ? kMaxRepeat : wholeNumber(set.count, QStringLiteral("the count of %1").arg(set.variable));
        if (count < 0 || count > kMaxRepeat)
            throw ReportError(QStringLiteral("line %1: %2 columns of %3 are asked; a report prints 0 to %4")
                                  .arg(set.line).arg(count).arg(set.variable).arg(kMaxRepeat));
        const int start = wholeNumber(set.start, QStringLiteral("the start of %1").arg(set.variable));
        for (int i = 0; i < count; ++i) {
            auto fill = [&](QString t) {
                // {n} counts from 1 while the set's own variable counts from its start: with a
                // start of 2020 the third copy has n = 3 and the variable at 2022.
                t.replace(QStringLiteral("{n:ordinal}"), ordinal(i + 1), Qt::CaseInsensitive);
                t.replace(QStringLiteral("{n}"), QString::number(i + 1), Qt::CaseInsensitive);
                t.replace("{" + set.variable + "}", QString::number(start + i), Qt::CaseInsensitive);
                return t;
            };
            QList<Column> made;
            for (const Column& m : members) {
                Column x = m;
                x.heading = fill(m.heading);
                x.field = fill(m.field);
                made << x;
            }
            if (automatic && columnIndex(made.first().field) < 0)
                break;
            for (const Column& x : made)
                if (!x.condition.isSet() || x.condition.readsFields() || holds(x.condition))
                    m_cols << x;
        }
    }
}

DataTable Renderer::dataTableFor(const Body& b) const
{
    DataTable t;
    t.name = b.name;
    // Group columns come first and the body's columns after them; exportRow() relies on this order
    // when it looks up a type at levels + c.
    for (const Group& g : b.groups) {
        t.headings << g.exportHeading;
        t.types << ValueType::Text;
        t.formats << QString();
    }
    for (int i = 0; i < m_cols.size(); ++i) {
        const Column& c = m_cols[i];
        t.headings << m_headings.value(i);
        t.types << shownType(c.type, c.format);
        t.formats << c.format;
    }
    // A body without columns exports whatever its query returns, with the types left to the
    // values.
    if (m_cols.isEmpty())
        for (const QString& c : m_colNames) {
            t.headings << c;
            t.types << ValueType::Auto;
            t.formats << QString();
        }
    return t;
}

QVariant Renderer::typedValue(const QVariant& v, ValueType& type) const
{
    if (v.isNull() || !v.isValid())
        return {};
    // The type is written back to the caller: the first value that is not null settles an Auto
    // column, and later rows are converted to the same type.
    if (type == ValueType::Auto)
        type = typeOfValue(v);
    if (type == ValueType::Number) {
        double d = 0;
        // Text in a number column is kept as text and not lost.
        return asNumber(v, &d) ? QVariant(d) : QVariant(v.toString());
    }
    if (type == ValueType::Date) {
        const QDateTime dt = asDateTime(v);
        if (!dt.isValid())
            return v.toString();
        // A time of exactly midnight is taken as a date without a time.
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    if (type == ValueType::Boolean)
        return db::Field(QString(), v).toBool();
    if (v.typeId() == QMetaType::QByteArray)
        return QVariant();
    return v.toString();
}

QVariantList Renderer::exportRow(DataTable& table, const Body& b, int row, int groupLevels, bool details)
{
    QVariantList values;
    const int levels = int(b.groups.size());
    for (int g = 0; g < levels; ++g) {
        ValueType t = ValueType::Text;
        // Groups inside the one being exported stay empty. With three groups and groupLevels 2,
        // the first two cells are filled and the third is null, so the row keeps its width.
        values << (g < groupLevels ? typedValue(fieldValue(b.groups[g].field, row), t) : QVariant());
    }
    if (m_cols.isEmpty()) {
        for (int c = 0; c < m_colNames.size(); ++c) {
            ValueType& t = table.types[levels + c];
            values << (details ? typedValue(valueAt(row, c), t) : QVariant());
        }
        return values;
    }
    for (int c = 0; c < m_cols.size(); ++c) {
        // A reference, so that a type settled by typedValue() holds for the rows that follow.
        ValueType& t = table.types[levels + c];
        values << (details && cellShown(m_cols[c]) ? typedValue(cellValue(c, row), t) : QVariant());
    }
    return values;
}

double Renderer::closingHeight(const Body& b, int row, int level, const QVector<int>& start)
{
    double h = 0;
    // Measuring expands templates, which read these three, so they are set for each group and put
    // back at the end.
    const int saved = m_row, sf = m_aggFrom, st = m_aggTo;
    m_row = row;
    for (int g = int(b.groups.size()) - 1; g >= level; --g) {
        if (!groupShown(g))
            continue;
        m_aggFrom = start[g];
        m_aggTo = row + 1;
        if (subtotalShown(b.groups[g]))
            h += totalsHeight(b.groups[g].totalLabel);
        h += measureBand(b.groups[g].footer);
    }
    m_row = saved;
    m_aggFrom = sf;
    m_aggTo = st;
    return h;
}

int Renderer::changeAfter(const Body& b, int row, int n) const
{
    const int levels = int(b.groups.size());
    // After the last row every group closes, from level 0 inward. A result equal to the number of
    // groups means that none closes.
    if (row + 1 >= n)
        return 0;
    for (int g = 0; g < levels; ++g)
        if (!sameGroup(b.groups[g], row + 1, row))
            return g;
    return levels;
}

void Renderer::runBody(const Body& b)
{
    // Has to come first: the table and the header need the columns and headings it prepares.
    const int n = loadBody(b);
    DataTable table = dataTableFor(b);
    openBody(b, n);
    GroupWalk walk(int(b.groups.size()));
    m_inDetail = true;
    // Room held back at the foot of each page for the lines newPage() prints there before it
    // breaks.
    m_reserve = (b.pageTotals ? totalsHeight(b.pageTotalLabel) : 0) + (b.carryForward ? totalsHeight(b.carriedLabel) : 0);
    for (int r = 0; r < n; ++r) {
        if (m_progress && r % 200 == 0)
            m_progress(r, n);
        enterRow(b, r, n, walk, table);
        printRow(b, r, n, walk, table);
        releaseRowsBefore(releaseFloor(b, r, walk));
    }
    // No further row will close the groups still open, so they are closed here with n as their
    // end.
    if (n > 0)
        closeGroupsFrom(b, 0, n, walk, table);
    closeBody(b, n, table);
    if (m_progress)
        m_progress(n, n);
    releaseBody();
}

// Where the rows before `r` may go once row `r` is printed: what closes
// after it reads it (footers show its fields) and the rows of every group
// open around it and of the page's totals are still to be totalled.
int Renderer::releaseFloor(const Body& b, int r, const GroupWalk& walk) const
{
    // With row 120 just printed, an outermost group begun at row 80 and a page begun at row 95,
    // the floor is 80. Inner groups begin no earlier than the outermost, so only start[0] has to
    // be looked at.
    int floor = qMin(r, m_lastRowDone + 1);
    if (!b.groups.isEmpty())
        floor = qMin(floor, walk.start[0]);
    if (b.pageTotals)
        floor = qMin(floor, m_pageFirstRow);
    return floor;
}

namespace {

// Every template of the report: its bands' texts, labels and headings.
QStringList templatesOf(const ReportDefinition& def)
{
    QStringList out;
    const auto band = [&](const Band& b) {
        for (const BandItem& it : b.items)
            out << it.text;
    };
    for (const Band* b : { &def.reportHeader, &def.pageHeader, &def.pageFooter, &def.reportFooter, &def.bottom })
        band(*b);
    for (const Body& b : def.bodies) {
        band(b.header);
        band(b.footer);
        band(b.record);
        out << b.pageTotalLabel << b.carriedLabel << b.broughtLabel << b.grandTotalLabel << b.emptyText;
        for (const Group& g : b.groups) {
            band(g.header);
            band(g.footer);
            out << g.totalLabel << g.treeLabel;
        }
        for (const Column& c : b.columns)
            out << c.heading;
    }
    return out;
}

} // namespace

// loadBody() uses both results, so this has to run before it: the fields decide which columns are
// tallied, and a distinct count keeps the rows from being released.
void Renderer::findTotalledFields()
{
    static const QRegularExpression call(QStringLiteral(R"(\b(count|sum|min|max|avg|distinct)\(\s*([A-Za-z_][A-Za-z0-9_]*)\s*\))"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const QString& t : templatesOf(m_def)) {
        auto it = call.globalMatch(t);
        while (it.hasNext()) {
            const auto m = it.next();
            m_countsDistinct = m_countsDistinct || m.captured(1).compare(QLatin1String("distinct"), Qt::CaseInsensitive) == 0;
            m_totalled << m.captured(2).toLower();
        }
    }
}

int Renderer::loadBody(const Body& b)
{
    m_body = &b;
    m_cols.clear();
    m_printedIdx.clear();
    m_col.clear();
    m_colAsSpelt.clear();
    m_cells = RowCells{};
    {
        // The recordset lives only in this block. While it exists it may share its rows with
        // m_rows, and the isDetached() test below would then not find the body to be their only
        // holder.
        const db::Recordset rs = fetch(b.source, b.name, true);
        m_colNames = rs.columns();
        if (rs.madeOnRead()) {
            m_source = rs;
            // Only the number of rows is set here; rowValues() reads each one when it is first
            // needed.
            m_rows = QVector<QVariantList>(rs.recordCount());
        } else {
            m_source = db::Recordset();
            m_rows = rs.rows();
        }
    }
    // Rows the body alone holds (a query's, a procedure's, computed ones,
    // those a maker makes again) go as they are printed; rows the program
    // handed over stay its own. A report that counts distinct values keeps
    // them all.
    m_mayRelease = (m_source.isOpen() || m_rows.isDetached()) && !m_countsDistinct;
    m_kept = 0;
    m_bodyTally.clear();
    for (int i = 0; i < m_colNames.size(); ++i)
        m_col.insert(m_colNames[i].toLower(), i);
    const int n = int(m_rows.size());
    // The header and the headings show fields of the first row, or blanks when there is none.
    m_row = n > 0 ? 0 : -1;
    makeColumns(b);
    findPrinted();
    m_cellField.clear();
    m_cellText.clear();
    for (const Column& c : m_cols) {
        // Checked before anything of the body is printed, so a wrong field name does not stop the
        // report halfway. m_cellField and m_cellText run parallel to m_cols.
        const int field = columnIndex(c.field);
        if (field < 0)
            throw ReportError(QStringLiteral("the column \"%1\" shows %2, which the query of %3 does not return")
                                  .arg(c.heading, c.field, b.name));
        m_cellField << field;
        m_cellText << ColumnText(shownType(c.type, c.format), c.format);
    }
    m_headings.clear();
    for (const Column& c : m_cols)
        m_headings << expand(c.heading);
    placeColumns();
    m_headingLineH.clear();
    m_headingWrap.clear();
    makeRunningTotals();
    // The columns whose totals from the first row a template or a total may ask.
    m_bodyTally = QVector<Tally>(m_colNames.size());
    m_tallied = QVector<bool>(m_colNames.size(), false);
    for (int i = 0; i < m_colNames.size(); ++i)
        m_tallied[i] = m_totalled.contains(m_colNames[i].toLower());
    for (int i = 0; i < m_cols.size(); ++i)
        if (!m_cols[i].total.isEmpty())
            m_tallied[m_cellField[i]] = true;
    m_aggFrom = 0;
    m_aggTo = n;
    // No row is printed yet: -1 makes m_lastRowDone + 1 the first row still to come.
    m_lastRowDone = -1;
    m_pageFirstRow = 0;
    m_labelNext = -1;
    return n;
}

// Running totals down the body, summed as the rows are shown.
void Renderer::makeRunningTotals()
{
    m_running.clear();
    // Keyed by the position in m_cols. The -1 says that no row has been added yet, so the sum
    // starts with row 0.
    for (int i = 0; i < m_cols.size(); ++i)
        if (!m_cols[i].running.isEmpty())
            m_running.insert(i, RunningSum{ m_cellField[i], -1, 0 });
}

// The body's header, its column headings, and its text when it has no rows.
void Renderer::openBody(const Body& b, int n)
{
    // Set before the test for a layout, because openGroup() writes to it even when only the export
    // is made.
    m_groupOn = QVector<bool>(int(b.groups.size()), true);
    if (!m_layout)
        return;
    m_headingsOnPage = false; // the headings of an earlier body are not this body's
    placeBand(b.header, headingsHeight());
    m_showHeadings = !nonePrinted();
    if (m_showHeadings) {
        // If this breaks the page, newPage() prints the headings itself, as m_showHeadings is
        // already on; the test after it avoids a second set.
        ensureRoom(headingsHeight() + 14);
        if (!m_headingsOnPage)
            emitHeadings();
    }
    if (n == 0 && !b.emptyText.isEmpty()) {
        Band empty;
        BandItem it;
        it.text = b.emptyText;
        it.style.italic = true;
        empty.items << it;
        emitBand(empty);
    }
}

// Before row `r`: the groups whose value changed close, and they and the
// groups inside them open again.
void Renderer::enterRow(const Body& b, int r, int n, GroupWalk& walk, DataTable& table)
{
    const int levels = int(b.groups.size());
    // The outermost level whose value changed.
    int changed = r == 0 ? 0 : levels;
    // Compares with the first row of the open group, not the row before, so that row must still be
    // held; releaseFloor() sees to it. The search stops at the outermost change: when the region
    // changes, its cities close and open too, even if the city's name is the same.
    if (r > 0)
        for (int g = 0; g < levels; ++g)
            if (!sameGroup(b.groups[g], r, walk.start[g])) { changed = g; break; }
    // Closing needs the old start rows, so it comes before the loop below overwrites them.
    if (r > 0)
        closeGroupsFrom(b, changed, r, walk, table);
    for (int g = changed; g < levels; ++g) {
        walk.start[g] = r;
        walk.exported[g] = false;
        openGroup(b, g, r, n, walk.start);
    }
}

// The groups from level `from` inward close before row `end`.
void Renderer::closeGroupsFrom(const Body& b, int from, int end, GroupWalk& walk, DataTable& table)
{
    // Innermost first, so that subtotals appear before those of the group around them.
    for (int g = int(b.groups.size()) - 1; g >= from; --g) {
        closeGroup(b, g, walk.start[g], end);
        // Still unset when all rows of the group were skipped. The one row added then also stands
        // for the groups around it, which are marked so that they do not add another.
        if (!walk.exported[g]) {
            // A group printed without rows is a row of the sheet too.
            if (!m_sink)
                table.appendRow(exportRow(table, b, end - 1, g + 1, false));
            for (int k = 0; k <= g; ++k)
                walk.exported[k] = true;
        }
    }
}

// Row `r` as a detail line (or a label) and as a row of the sheet.
void Renderer::printRow(const Body& b, int r, int n, GroupWalk& walk, DataTable& table)
{
    const int levels = int(b.groups.size());
    m_row = r;
    // A skipped row leaves m_lastRowDone and the exported marks as they are.
    if (!b.skipWhenNull.isEmpty() && fieldValue(b.skipWhenNull, r).isNull())
        return;
    if (m_layout)
        layRow(b, r, n, walk);
    // Set only after the row is laid out: a page break inside layRow() totals the rows up to
    // m_lastRowDone and starts the next page's totals at the one after.
    m_lastRowDone = r;
    if (!m_sink)
        table.appendRow(exportRow(table, b, r, levels, true));
    for (int k = 0; k < levels; ++k)
        walk.exported[k] = true;
}

// Row `r` on the page: a label, or a detail line that keeps the subtotals
// and footers that close after it with it.
void Renderer::layRow(const Body& b, int r, int n, const GroupWalk& walk)
{
    if (b.labels.isSet()) {
        placeLabel(r);
        return;
    }
    const int closing = changeAfter(b, r, n);
    // Asks for the row and its closing lines together, so that a subtotal does not end up alone at
    // the top of the next page.
    if (closing < int(b.groups.size()))
        ensureRoom(detailHeight(r) + closingHeight(b, r, closing, walk.start));
    m_row = r;
    emitRow(r);
    emitRecord(r);
}

// After the rows: the last page's totals, the grand totals and the footer.
void Renderer::closeBody(const Body& b, int n, DataTable& table)
{
    // Page totals are printed only if a row was done since the page began. The reserve is dropped
    // first, as these are the lines it was held for.
    if (m_layout && b.pageTotals && hasTotals() && m_lastRowDone >= m_pageFirstRow) {
        m_reserve = 0;
        emitTotals(b.pageTotalLabel, m_pageFirstRow, m_lastRowDone + 1, false);
    }
    // From here on a page break must not print page totals or carried lines, which newPage() does
    // only while this is set.
    m_inDetail = false;
    m_reserve = 0;
    // A type still Auto means that no value other than null was seen in the column.
    for (ValueType& t : table.types)
        if (t == ValueType::Auto)
            t = ValueType::Text;
    // The grand totals and the footer cover all rows, and fields in them show the last one.
    m_row = n > 0 ? n - 1 : -1;
    m_aggFrom = 0;
    m_aggTo = n;
    if (m_layout && n > 0 && !b.labels.isSet())
        emitTotals(b.grandTotalLabel, 0, n);
    m_aggFrom = 0;
    m_aggTo = n;
    // Keeps a page started by the footer from repeating the column headings.
    m_showHeadings = false;
    if (m_layout)
        placeBand(b.footer);
    table.squeeze();
    if (!m_sink)
        m_doc.data << table;
}

void Renderer::releaseBody()
{
    m_body = nullptr;
    m_colNames.clear();
    m_rows.clear();
    m_source = db::Recordset();
    // The member is cleared before end() is called, so the same read is not ended twice.
    if (m_bodyRead)
        std::exchange(m_bodyRead, nullptr)->end();
    m_kept = 0;
    m_mayRelease = false;
    m_bodyTally.clear();
    m_tallied.clear();
    m_col.clear();
    m_colAsSpelt.clear();
    m_cols.clear();
    m_printedIdx.clear();
    m_cellField.clear();
    m_cellText.clear();
    m_colX.clear();
    m_colLine.clear();
    m_colLines = 1;
    m_headingLineH.clear();
    m_headingWrap.clear();
    m_running.clear();
    m_cells = RowCells{};
    m_row = -1;
}

void Renderer::openGroup(const Body& b, int g, int row, int n, const QVector<int>& start)
{
    const Group& grp = b.groups[g];
    m_row = row;
    // The group's rows, for totals shown in its header.
    int end = row + 1;
    // Looks ahead for the end of the group. All levels down to g must match: if the region changes
    // at row 2 while the city stays the same, the city's group still ends at 2.
    while (end < n) {
        bool same = true;
        for (int k = 0; k <= g && same; ++k)
            same = sameGroup(b.groups[k], end, row);
        if (!same)
            break;
        ++end;
    }
    m_aggFrom = row;
    m_aggTo = end;
    // Tested after the range is set, as the condition may read the group's first row. When it
    // fails, the rows are still printed and exported.
    m_groupOn[g] = holds(grp.condition);
    if (!m_groupOn[g] || !m_layout)
        return;
    if (grp.newPage && !atPageTop())
        newPage();
    const bool skipFirst = !b.skipWhenNull.isEmpty() && fieldValue(b.skipWhenNull, row).isNull();
    // A header is kept with the first row below it, unless that row is going to be skipped.
    double keep = measureBand(grp.header) + (skipFirst ? 0 : detailHeight(row));
    // In a group of one row, the subtotal and footer follow at once, so they are counted in as
    // well.
    if (end == row + 1 && !b.labels.isSet()) {
        QVector<int> st = start;
        st[g] = row;
        keep += closingHeight(b, row, g, st);
    }
    m_aggFrom = row;
    m_aggTo = end;
    ensureRoom(keep);
    if (m_showHeadings && !m_headingsOnPage)
        emitHeadings();
    // A page break or headings may have been laid out since, so the scope is set again before the
    // label and header are expanded.
    m_aggFrom = row;
    m_aggTo = end;
    m_row = row;
    // Added after ensureRoom(), so that the page index, counted from 0, is that of the page the
    // header goes to.
    treeLevel(g)->append(TreeNode{ expand(grp.treeLabel), m_pageCount - 1, {} });
    emitBand(grp.header);
}

void Renderer::closeGroup(const Body& b, int g, int from, int to)
{
    const Group& grp = b.groups[g];
    // The footer shows the fields of the group's last row, not of the row that caused it to close.
    m_row = to - 1;
    m_aggFrom = from;
    m_aggTo = to;
    if (!groupShown(g) || !m_layout)
        return;
    // A label without a brace is passed on unchanged; one with a brace is expanded over the rows
    // of this group, so a sum in it is the group's.
    if (subtotalShown(grp))
        emitTotals(grp.totalLabel.contains('{') ? expandWithScope(grp.totalLabel, from, to) : grp.totalLabel, from, to);
    m_aggFrom = from;
    m_aggTo = to;
    m_row = to - 1;
    placeBand(grp.footer);
}

QString Renderer::expandWithScope(const QString& tpl, int from, int to)
{
    // The range stays changed afterwards; closeGroup() sets its own again before the footer.
    m_aggFrom = from;
    m_aggTo = to;
    return expand(tpl);
}

} // namespace reporting::detail
