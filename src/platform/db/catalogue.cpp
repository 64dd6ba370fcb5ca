/*
 * Reads the tables, indexes, triggers and views of a live database into a Catalogue, compares two
 * catalogues, and changes a live database towards a target one. Both readers bring definitions
 * into one normalised form, and the comparisons work on that text, while createSql and sql keep
 * runnable statements. rebuildTable takes a table to its target by copying it on SQLite or
 * altering it in place on PostgreSQL. Views are dropped before such a change and created again
 * after it, in their recorded order.
 */
#include "db/catalogue.h"

#include "db/dberror.h"
#include "db/dialect.h"

#include <QRegularExpression>
#include <algorithm>

namespace db {

// Splits at top-level commas, outside brackets and quotes.
QStringList splitColumnList(const QString& text)
{
    // "a INT, b DECIMAL(8,2) DEFAULT 'x,y', PRIMARY KEY (a, b)" gives three parts: the commas in
    // the brackets are at depth 1, and the one in the literal is quoted.
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    QString cur;
    for (QChar c : text) {
        // A doubled quote inside a literal switches the state twice and so leaves it as it was.
        if (c == '\'')
            quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')') --depth;
        if (!quoted && c == ',' && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    // A blank tail adds no part, so an empty text gives an empty list.
    if (!cur.trimmed().isEmpty())
        parts << cur.trimmed();
    return parts;
}

// Tells a table constraint from a column definition by its first words. The pattern is anchored,
// so the part must come trimmed, as splitColumnList gives it. The closing word boundary keeps a
// column named check_no from being taken for a CHECK.
bool isTableConstraint(const QString& part)
{
    static const QRegularExpression re(QStringLiteral(R"(^(PRIMARY\s+KEY|UNIQUE|CONSTRAINT|FOREIGN\s+KEY|CHECK)\b)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(part).hasMatch();
}

namespace {

// Lower case, blanks collapsed, none around brackets and commas, no double quotes.
QString normalised(const QString& text)
{
    // "NUMERIC( 8, 2 )" becomes "numeric(8,2)". Runs of blanks are collapsed first, because the
    // bracket pattern takes at most one blank on either side. The result is for comparing texts.
    QString s = text.toLower();
    s.remove(QLatin1Char('"'));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    s.replace(blanks, QStringLiteral(" "));
    static const QRegularExpression aroundPunct(QStringLiteral(" ?([(),]) ?"));
    s.replace(aroundPunct, QStringLiteral("\\1"));
    return s.trimmed();
}

// The column list of a CREATE TABLE, between its outer brackets.
QString tableBody(const QString& createSql)
{
    const qsizetype open = createSql.indexOf('(');
    const qsizetype close = createSql.lastIndexOf(')');
    // A missing closing bracket gives -1, which is below `open` and so ends here too.
    if (open < 0 || close < open)
        return {};
    return createSql.mid(open + 1, close - open - 1);
}

// Texts of the suffixed schema set read as the program's own.
QString withoutSuffix(const Dialect& d, QString text)
{
    if (d.schemaSuffix().isEmpty())
        return text;
    for (const QString& db : DatabaseNames::all()) {
        const QString own = db.toLower();
        // With a suffix "_t" and a database Stock, "stock_t.items" becomes "stock.items". The dot
        // is part of the searched text, so a name that merely contains the schema's name without a
        // dot after it stays as it is.
        text.replace(own + d.schemaSuffix() + '.', own + '.', Qt::CaseInsensitive);
    }
    return text;
}

// Looks at the start of the type only, so "varchar(20)" and "character varying(20)" both count.
// The pattern is in lower case and case-sensitive: it expects a type that normalised has been
// through.
bool isTextType(const QString& type)
{
    static const QRegularExpression text(QStringLiteral("^(n?varchar|n?char|text|character)"));
    return text.match(type).hasMatch();
}

// The value a NOT NULL column without a default takes on rows that had no such column.
QString emptyValue(const QString& type)
{
    // The result is an SQL literal, quotes included, and goes into a statement as it stands.
    return isTextType(type) ? QStringLiteral("''") : QStringLiteral("0");
}

// ---------------------------------------------------------------- SQLite

// The constraints of a stored CREATE TABLE: its table constraints, and the
// clauses of each column beyond its type, nullability and default.
QVector<CatalogueConstraint> sqliteConstraints(const QString& createSql, const QVector<CatalogueColumn>& columns,
                                               const QStringList& declaredTypes)
{
    // "Qty INTEGER NOT NULL DEFAULT 0 CHECK (Qty >= 0)" loses its name, type, default and
    // nullability, and leaves the definition "qty check(qty >= 0)" with the sql "CHECK (Qty >=
    // 0)". The constraints get no name here. declaredTypes must run parallel to columns, one entry
    // for each.
    QVector<CatalogueConstraint> out;
    for (const QString& part : splitColumnList(tableBody(createSql))) {
        if (isTableConstraint(part)) {
            out.push_back({ {}, normalised(part), part });
            continue;
        }
        const QString name = part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).remove('"');
        QString rest = part.mid(part.indexOf(QRegularExpression(QStringLiteral("\\s"))) < 0 ? part.size()
                                                                                             : part.indexOf(QRegularExpression(QStringLiteral("\\s")))).trimmed();
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns[i].name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            // The type is cut off in its declared spelling, not the normalised one, because `rest`
            // is still the text as stored.
            if (!declaredTypes[i].isEmpty() && rest.startsWith(declaredTypes[i], Qt::CaseInsensitive))
                rest = rest.mid(declaredTypes[i].size());
            break;
        }
        // A default is a quoted literal, in which '' stands for a quote, a bracketed expression
        // without inner brackets, or a single word.
        static const QRegularExpression dflt(QStringLiteral(R"(\bDEFAULT\s+('(?:[^']|'')*'|\([^)]*\)|[^\s,]+))"),
                                             QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression nullity(QStringLiteral(R"(\b(NOT\s+)?NULL\b)"), QRegularExpression::CaseInsensitiveOption);
        // The default goes before the nullability: from "DEFAULT NULL" the other order would take
        // the NULL alone and leave a stray DEFAULT that would pass for a constraint.
        rest.remove(dflt);
        rest.remove(nullity);
        // The column's name is put in front so that the same clause on two columns gives two
        // different definitions.
        if (!normalised(rest).isEmpty())
            out.push_back({ {}, name.toLower() + ' ' + normalised(rest), rest.trimmed() });
    }
    return out;
}

// A stored CREATE INDEX or CREATE VIEW with the object's name qualified by its schema.
QString qualifiedCreate(const QString& sql, const QString& schema, const QString& keyword)
{
    // The first group keeps the statement's head, and a schema already written before the name is
    // dropped. With the schema main, "CREATE INDEX ix ON t (a)" becomes "CREATE INDEX main.ix ON t
    // (a)".
    static const QString pattern = QStringLiteral(R"(^(\s*CREATE\s+(?:UNIQUE\s+)?%1\s+(?:IF\s+NOT\s+EXISTS\s+)?)(?:[\w"]+\.)?)");
    const QRegularExpression re(pattern.arg(keyword), QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    return s.replace(re, QStringLiteral("\\1") + schema + '.');
}

// Takes each database's objects from its sqlite_master and splits them by type. Columns come from
// table_xinfo, whereas the constraints have to be cut out of the stored CREATE TABLE text.
void readSqlite(Connection& conn, Catalogue& cat)
{
    const Dialect& d = conn.dialect();
    // Counts on through the databases, so that a view's number is unique in the whole catalogue
    // and one sort orders them all.
    int order = 0;
    for (const QString& database : DatabaseNames::all()) {
        const QString schema = d.schemaName(database);
        // Indexes that SQLite makes for a key or unique constraint have no sql and are left out;
        // they belong to the constraint. The "!" makes the underscore in "sqlite_" a plain
        // character instead of a wildcard. The order by rowid is what the views' numbers are taken
        // from.
        Recordset rs = conn.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master WHERE sql IS NOT NULL "
                                                 "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY rowid").arg(schema));
        for (; !rs.eof(); rs.moveNext()) {
            const QString type = rs.field("type").text();
            const QString name = rs.field("name").text();
            const QString sql = rs.field("sql").text();
            if (type == QLatin1String("table")) {
                CatalogueTable t;
                t.database = database;
                t.name = name;
                t.createSql = sql;
                QStringList declared;
                Recordset cols = conn.query(QStringLiteral("PRAGMA %1.table_xinfo(\"%2\")").arg(schema, name));
                for (; !cols.eof(); cols.moveNext()) {
                    // Skipped before either list grows, so that `declared` and t.columns stay in
                    // step for sqliteConstraints.
                    if (cols.field("hidden").toInt() != 0)
                        continue;
                    CatalogueColumn c;
                    c.name = cols.field("name").text().toLower();
                    declared << cols.field("type").text();
                    c.type = normalised(cols.field("type").text());
                    c.notNull = cols.field("notnull").toInt() != 0;
                    c.defaultValue = normalised(cols.field("dflt_value").text());
                    t.columns << c;
                }
                t.constraints = sqliteConstraints(sql, t.columns, declared);
                cat.tables.insert(catalogueKey(database, name), t);
            } else if (type == QLatin1String("index")) {
                CatalogueIndex i;
                i.database = database;
                i.name = name;
                i.table = catalogueKey(database, rs.field("tbl_name").text());
                QString def = normalised(sql);
                // Takes IF NOT EXISTS and a schema out of the head, so that two ways of writing
                // the same index compare equal: "create unique index main.ix on t(a)" becomes
                // "create unique index ix on t(a)". The trigger and view branches do the same with
                // their heads.
                static const QRegularExpression head(QStringLiteral(R"(^create (unique )?index (if not exists )?([\w]+\.)?)"));
                def.replace(head, QStringLiteral("create \\1index "));
                i.definition = def;
                i.createSql = qualifiedCreate(sql, schema, QStringLiteral("INDEX"));
                cat.indexes.insert(catalogueKey(database, name), i);
            } else if (type == QLatin1String("trigger")) {
                CatalogueTrigger g;
                g.database = database;
                g.name = name;
                g.table = catalogueKey(database, rs.field("tbl_name").text());
                QString def = normalised(sql);
                static const QRegularExpression head(QStringLiteral(R"(^create trigger (if not exists )?([\w]+\.)?)"));
                def.replace(head, QStringLiteral("create trigger "));
                g.definition = def;
                g.createSql = qualifiedCreate(sql, schema, QStringLiteral("TRIGGER"));
                cat.triggers.insert(catalogueKey(database, name), g);
            } else if (type == QLatin1String("view")) {
                CatalogueView v;
                v.database = database;
                v.name = name;
                QString def = normalised(sql);
                static const QRegularExpression head(QStringLiteral(R"(^create view (if not exists )?([\w]+\.)?)"));
                def.replace(head, QStringLiteral("create view "));
                v.definition = def;
                v.createSql = qualifiedCreate(sql, schema, QStringLiteral("VIEW"));
                v.order = ++order;
                cat.views.insert(catalogueKey(database, name), v);
            }
        }
    }
}

// ---------------------------------------------------------------- PostgreSQL

QString schemaList(const Dialect& d)
{
    // Gives the schema names as quoted literals with commas between them, ready for the IN (...)
    // of the PostgreSQL queries.
    QStringList l;
    for (const QString& database : DatabaseNames::all())
        l << QStringLiteral("'%1'").arg(d.schemaName(database));
    return l.join(", ");
}

// The way back from a schema's name to the database it stands for, compared exactly. An unknown
// schema gives an empty text; readPostgres does not meet that case, since its queries ask only for
// the schemas of schemaList.
QString databaseOfSchema(const Dialect& d, const QString& schema)
{
    for (const QString& database : DatabaseNames::all())
        if (d.schemaName(database) == schema)
            return database;
    return {};
}

// Reads the same parts from the system catalogues, with the schema suffix taken out of expressions
// and definitions so that they compare with an unsuffixed target. Table entries get no createSql,
// and no triggers are read, so the trigger map stays empty.
void readPostgres(Connection& conn, Catalogue& cat)
{
    const Dialect& d = conn.dialect();
    const QString schemas = schemaList(d);
    // Ordinary and partitioned tables, one row for each column. System columns have numbers below
    // 1, and dropped columns stay listed with a mark, so both are filtered out.
    Recordset cols = conn.query(QStringLiteral(
        "SELECT n.nspname, c.relname, a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod) AS coltype, a.attnotnull, "
        "pg_catalog.pg_get_expr(ad.adbin, ad.adrelid) AS dflt "
        "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
        "LEFT JOIN pg_catalog.pg_attrdef ad ON ad.adrelid = c.oid AND ad.adnum = a.attnum "
        "WHERE c.relkind IN ('r', 'p') AND n.nspname IN (%1) ORDER BY n.nspname, c.relname, a.attnum").arg(schemas));
    for (; !cols.eof(); cols.moveNext()) {
        const QString database = databaseOfSchema(d, cols.field("nspname").text());
        const QString key = catalogueKey(database, cols.field("relname").text());
        // The first row of a table creates its entry and the following rows add their columns to
        // it, in the order of attnum.
        CatalogueTable& t = cat.tables[key];
        t.database = database;
        t.name = cols.field("relname").text();
        CatalogueColumn c;
        c.name = cols.field("attname").text().toLower();
        c.type = normalised(cols.field("coltype").text());
        c.notNull = cols.field("attnotnull").toBool();
        c.defaultValue = normalised(withoutSuffix(d, cols.field("dflt").text()));
        t.columns << c;
    }
    Recordset cons = conn.query(QStringLiteral(
        "SELECT n.nspname, c.relname, k.conname, pg_catalog.pg_get_constraintdef(k.oid) AS def "
        "FROM pg_catalog.pg_constraint k JOIN pg_catalog.pg_class c ON c.oid = k.conrelid "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname IN (%1) ORDER BY k.conname").arg(schemas));
    for (; !cons.eof(); cons.moveNext()) {
        const QString key = catalogueKey(databaseOfSchema(d, cons.field("nspname").text()), cons.field("relname").text());
        // The query is not limited to tables that were read above. Without this test, the [] below
        // would create an empty table entry for such a constraint.
        if (!cat.tables.contains(key))
            continue;
        const QString def = withoutSuffix(d, cons.field("def").text());
        // The name is kept because alterPostgres needs it to drop the constraint; comparisons look
        // at the definition alone.
        cat.tables[key].constraints.push_back({ cons.field("conname").text(), normalised(def), def });
    }
    // Indexes of their own; those behind a key or unique constraint are the constraint's.
    Recordset idx = conn.query(QStringLiteral(
        "SELECT n.nspname, ci.relname AS indexname, ct.relname AS tablename, pg_catalog.pg_get_indexdef(i.indexrelid) AS def "
        "FROM pg_catalog.pg_index i JOIN pg_catalog.pg_class ci ON ci.oid = i.indexrelid "
        "JOIN pg_catalog.pg_class ct ON ct.oid = i.indrelid JOIN pg_catalog.pg_namespace n ON n.oid = ct.relnamespace "
        "WHERE n.nspname IN (%1) AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conindid = i.indexrelid)")
                                   .arg(schemas));
    for (; !idx.eof(); idx.moveNext()) {
        const QString database = databaseOfSchema(d, idx.field("nspname").text());
        CatalogueIndex i;
        i.database = database;
        i.name = idx.field("indexname").text();
        i.table = catalogueKey(database, idx.field("tablename").text());
        i.createSql = withoutSuffix(d, idx.field("def").text());
        i.definition = normalised(i.createSql);
        cat.indexes.insert(catalogueKey(database, i.name), i);
    }
    // pg_get_viewdef gives only the SELECT, so the definition holds just that and the CREATE VIEW
    // is put together below. Ordering by oid stands in for the order of creation.
    Recordset views = conn.query(QStringLiteral(
        "SELECT n.nspname, c.relname, pg_catalog.pg_get_viewdef(c.oid) AS def FROM pg_catalog.pg_class c "
        "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind = 'v' AND n.nspname IN (%1) "
        "ORDER BY c.oid").arg(schemas));
    int order = 0;
    for (; !views.eof(); views.moveNext()) {
        const QString database = databaseOfSchema(d, views.field("nspname").text());
        CatalogueView v;
        v.database = database;
        v.name = views.field("relname").text();
        const QString select = withoutSuffix(d, views.field("def").text());
        v.definition = normalised(select);
        v.createSql = QStringLiteral("CREATE VIEW %1.%2 AS %3").arg(database.toLower(), v.name, select);
        v.order = ++order;
        cat.views.insert(catalogueKey(database, v.name), v);
    }
}

// The map follows its own order, not that of creation. Sorting by `order` puts a view after the
// earlier ones that it may read from.
QVector<CatalogueView> viewsInOrder(const Catalogue& cat)
{
    QVector<CatalogueView> l;
    for (const CatalogueView& v : cat.views)
        l << v;
    std::sort(l.begin(), l.end(), [](const CatalogueView& a, const CatalogueView& b) { return a.order < b.order; });
    return l;
}

QString qualifiedTable(const Dialect& d, const CatalogueTable& t)
{
    return d.schemaName(t.database) + '.' + t.name;
}

// Goes backwards through the creation order, so that a view is dropped before the ones it reads
// from. On PostgreSQL, CASCADE may take further views along; IF EXISTS then lets their own turn
// pass without an error.
void dropViews(Connection& conn, const Catalogue& live)
{
    QVector<CatalogueView> l = viewsInOrder(live);
    std::reverse(l.begin(), l.end());
    const bool pg = conn.backend() == Backend::PostgreSQL;
    for (const CatalogueView& v : l)
        conn.execute(QStringLiteral("DROP VIEW IF EXISTS %1.%2%3")
                         .arg(conn.dialect().schemaName(v.database), v.name, pg ? QStringLiteral(" CASCADE") : QString()));
}

// Runs forwards through the order, so the views that a later one reads from are there already.
void createViews(Connection& conn, const Catalogue& target)
{
    for (const CatalogueView& v : viewsInOrder(target))
        conn.execute(v.createSql);
}

// Brings the live indexes to the target's in two passes. Drops come first because a changed index
// keeps its name, which must be free before it is created again. `onlyTable` is a catalogue key,
// and an empty one means the indexes of every target table. `live` is not updated by the drops;
// the second pass finds a changed index by the same comparison of definitions.
void convergeIndexesOf(Connection& conn, const Catalogue& target, const Catalogue& live, const QString& onlyTable)
{
    for (auto it = live.indexes.cbegin(); it != live.indexes.cend(); ++it) {
        // Indexes on tables that the target does not know are left alone.
        if (!target.tables.contains(it->table) || (!onlyTable.isEmpty() && it->table != onlyTable))
            continue;
        const auto t = target.indexes.constFind(it.key());
        if (t == target.indexes.cend() || t->definition != it->definition)
            conn.execute(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(conn.dialect().schemaName(it->database), it->name));
    }
    for (auto it = target.indexes.cbegin(); it != target.indexes.cend(); ++it) {
        if (!onlyTable.isEmpty() && it->table != onlyTable)
            continue;
        const auto l = live.indexes.constFind(it.key());
        if (l == live.indexes.cend() || l->definition != it->definition)
            conn.execute(it->createSql);
    }
}

// Replaces the table by a copy, because SQLite's ALTER TABLE cannot change a column's type or
// constraints. The new form is built under a scratch name, filled from the old table, and takes
// over the name once the old table is dropped.
void rebuildSqlite(Connection& conn, const Catalogue& target, const CatalogueTable& t, const CatalogueTable& l,
                   const Catalogue& live, const QMap<QString, QString>& conversions)
{
    const Dialect& d = conn.dialect();
    const QString schema = d.schemaName(t.database);
    // Views are dropped first: renaming a table checks every view of its database.
    Catalogue sameDatabase;
    // Only this table's database is affected, so dropViews gets a catalogue with that database's
    // views alone.
    for (const CatalogueView& v : live.views)
        if (v.database == t.database)
            sameDatabase.views.insert(catalogueKey(v.database, v.name), v);
    dropViews(conn, sameDatabase);

    const QString scratch = t.name + QStringLiteral("_rebuilt");
    // The target's own column list is used word for word, so constraints and defaults arrive with
    // it.
    conn.execute(QStringLiteral("CREATE TABLE %1.%2 (%3)").arg(schema, scratch, tableBody(t.createSql)));
    QStringList names;
    QStringList values;
    for (const CatalogueColumn& c : t.columns) {
        // A column's value is chosen in this order: its conversion, the old column of the same
        // name, an empty value for a NOT NULL column without a default. For a new "note
        // varchar(20) NOT NULL" beside the existing id and qty, the copy reads INSERT INTO ...
        // (id, qty, note) SELECT id, qty, '' FROM the old table.
        QString value;
        for (auto it = conversions.cbegin(); it != conversions.cend(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0)
                value = it.value();
        if (value.isEmpty() && l.column(c.name))
            value = c.name;
        if (value.isEmpty() && c.notNull && c.defaultValue.isEmpty())
            value = emptyValue(c.type);
        // Left out of the INSERT, the column takes its default, or null when it has none.
        if (value.isEmpty())
            continue; // the column's default
        names << c.name;
        values << value;
    }
    // The conversions are evaluated against the old table, so they can use columns that the new
    // one no longer has. All five texts go into one arg call, which does not look for place
    // markers inside the inserted texts.
    conn.execute(QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %4 FROM %1.%5")
                     .arg(schema, scratch, names.join(", "), values.join(", "), l.name));
    conn.execute(QStringLiteral("DROP TABLE %1.%2").arg(schema, l.name));
    conn.execute(QStringLiteral("ALTER TABLE %1.%2 RENAME TO %3").arg(schema, scratch, t.name));
    const QString key = catalogueKey(t.database, t.name);
    // Dropping the old table took its indexes and triggers along, so they are created from the
    // target, and only after the rename, since their statements name the final table.
    for (const CatalogueIndex& i : target.indexes)
        if (i.table == key)
            conn.execute(i.createSql);
    for (const CatalogueTrigger& g : target.triggers)
        if (g.table == key)
            conn.execute(g.createSql);
    // The views come back in the target's form, not the live one; this also adds those that were
    // not there before.
    for (const CatalogueView& v : viewsInOrder(target))
        if (v.database == t.database)
            conn.execute(v.createSql);
}

// Changes the table in place. The order carries the data through: views and outdated constraints
// go, columns are added or converted, old columns are dropped, and only then do new constraints,
// indexes and views come in.
void alterPostgres(Connection& conn, const Catalogue& target, const CatalogueTable& t, const CatalogueTable& l,
                   const Catalogue& live, const QMap<QString, QString>& conversions, const QStringList& dropColumns)
{
    const Dialect& d = conn.dialect();
    const QString table = qualifiedTable(d, t);
    // PostgreSQL refuses to change the type of a column that a view uses.
    dropViews(conn, live);
    auto conversionOf = [&conversions](const QString& column) {
        for (auto it = conversions.cbegin(); it != conversions.cend(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0)
                return it.value();
        return QString();
    };
    // Constraints the target does not have go first: a changed type may not meet them.
    for (const CatalogueConstraint& k : l.constraints) {
        // Constraints are matched by definition, so one that differs only in its name is kept.
        const bool kept = std::any_of(t.constraints.cbegin(), t.constraints.cend(),
                                      [&k](const CatalogueConstraint& x) { return x.definition == k.definition; });
        if (!kept)
            conn.execute(QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(table, k.name));
    }
    for (const CatalogueColumn& c : t.columns) {
        const QString conv = conversionOf(c.name);
        const CatalogueColumn* was = l.column(c.name);
        if (!was) {
            // The column is added without NOT NULL even when the target wants it, because existing
            // rows would have no value yet. They are filled next, and NOT NULL is set at the end
            // of the round.
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3%4").arg(table, c.name, c.type,
                         c.defaultValue.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + c.defaultValue));
            // A conversion also overrides the default that ADD COLUMN has just put into the rows.
            // Without a conversion, a default is enough and no UPDATE is needed.
            if (!conv.isEmpty())
                conn.execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, c.name, conv));
            else if (c.notNull && c.defaultValue.isEmpty())
                conn.execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, c.name, emptyValue(c.type)));
        } else {
            if (was->type != c.type) {
                // The old default goes first, since PostgreSQL would otherwise have to convert it
                // to the new type as well and may fail at that.
                if (!was->defaultValue.isEmpty())
                    conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table, c.name));
                conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %4")
                                 .arg(table, c.name, c.type, conv.isEmpty() ? QStringLiteral("CAST(%1 AS %2)").arg(c.name, c.type) : conv));
            } else if (!conv.isEmpty()) {
                conn.execute(QStringLiteral("UPDATE %1 SET %2 = %3").arg(table, c.name, conv));
            }
            // The second condition puts back a default dropped above. When integer with default 5
            // becomes numeric(8,2) with default 5, the default texts are equal, yet the column has
            // none at this point.
            if (was->defaultValue != c.defaultValue || (was->type != c.type && !c.defaultValue.isEmpty()))
                conn.execute(c.defaultValue.isEmpty()
                                 ? QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 DROP DEFAULT").arg(table, c.name)
                                 : QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3").arg(table, c.name, c.defaultValue));
        }
        // A new column starts nullable, so only a wanted NOT NULL is a change; for an existing
        // one, a difference in either direction is.
        const bool nullityChanges = was ? was->notNull != c.notNull : c.notNull;
        if (nullityChanges)
            conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 %3 NOT NULL").arg(table, c.name, c.notNull ? "SET" : "DROP"));
    }
    // Dropped only after the loop above, because a conversion may read an old column. Names that
    // the live table lacks or the target still has are passed over.
    for (const QString& column : dropColumns)
        if (l.column(column) && !t.column(column))
            conn.execute(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
    // Added once the values are converted, since PostgreSQL checks the existing rows when a
    // constraint is added.
    for (const CatalogueConstraint& k : t.constraints) {
        const bool there = std::any_of(l.constraints.cbegin(), l.constraints.cend(),
                                       [&k](const CatalogueConstraint& x) { return x.definition == k.definition; });
        if (!there)
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, k.name.isEmpty() ? k.definition
                                                                        : QStringLiteral("CONSTRAINT %1 %2").arg(k.name, k.definition)));
    }
    // The catalogue is read afresh because dropping a column also drops the indexes on it, which
    // `live` would still list.
    convergeIndexesOf(conn, target, readCatalogue(conn), catalogueKey(t.database, t.name));
    createViews(conn, target);
}

} // namespace

// Compares without regard to case. The pointer leads into `columns` and holds only while that list
// is unchanged; null means there is no such column.
const CatalogueColumn* CatalogueTable::column(const QString& n) const
{
    for (const CatalogueColumn& c : columns)
        if (c.name.compare(n, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Builds the lower-case key under which the maps hold an object. Objects of the database named
// here have no prefix, and neither have those whose database canonical gives back as empty; others
// are keyed as "database.object". Tables, indexes, triggers and views share this form, so an
// index's `table` can be looked up directly in `tables`.
QString catalogueKey(const QString& database, const QString& object)
{
    const QString db = DatabaseNames::canonical(database);
    if (db.isEmpty() || db == QLatin1String("RidovAdedu"))
        return object.toLower();
    return (db + '.' + object).toLower();
}

QString catalogueKey(const QString& name)
{
    const qsizetype dot = name.indexOf('.');
    // Only a known database before the dot is split off. A name with another prefix is kept whole,
    // dot included.
    if (dot > 0 && !DatabaseNames::canonical(name.left(dot)).isEmpty())
        return catalogueKey(name.left(dot), name.mid(dot + 1));
    return name.toLower();
}

// The pointer leads into this catalogue's map and must not outlive it; null means that the table
// is not in it.
const CatalogueTable* Catalogue::table(const QString& name) const
{
    const auto it = tables.constFind(catalogueKey(name));
    return it == tables.cend() ? nullptr : &*it;
}

// The result is a snapshot: statements run afterwards do not show in it, so code that goes on
// changing the database has to read it again.
Catalogue readCatalogue(Connection& conn)
{
    Catalogue cat;
    if (conn.backend() == Backend::SQLite)
        readSqlite(conn, cat);
    else
        readPostgres(conn, cat);
    return cat;
}

// An empty list means that nothing expected differs. Columns are matched by name, so their order
// does not count, and constraints by definition, so their names do not either. Extra tables in
// `actual` are not reported.
QStringList catalogueDifferences(const Catalogue& expected, const Catalogue& actual)
{
    QStringList out;
    for (auto it = expected.tables.cbegin(); it != expected.tables.cend(); ++it) {
        const QString& name = it.key();
        const auto a = actual.tables.constFind(it.key());
        if (a == actual.tables.cend()) {
            out << QStringLiteral("The table %1 is missing.").arg(name);
            // Without this, each column and constraint of a missing table would be reported as
            // well.
            continue;
        }
        for (const CatalogueColumn& c : it->columns) {
            const CatalogueColumn* h = a->column(c.name);
            if (!h) {
                out << QStringLiteral("The column %1.%2 is missing.").arg(name, c.name);
                continue;
            }
            if (h->type != c.type)
                out << QStringLiteral("The column %1.%2 is of type %3; this version's is %4.").arg(name, c.name, h->type, c.type);
            if (h->notNull != c.notNull)
                out << QStringLiteral("The column %1.%2 is %3; this version's is %4.")
                           .arg(name, c.name, h->notNull ? "NOT NULL" : "nullable", c.notNull ? "NOT NULL" : "nullable");
            if (h->defaultValue != c.defaultValue)
                out << QStringLiteral("The column %1.%2 has the default %3; this version's has %4.")
                           .arg(name, c.name, h->defaultValue.isEmpty() ? QStringLiteral("none") : h->defaultValue,
                                c.defaultValue.isEmpty() ? QStringLiteral("none") : c.defaultValue);
        }
        for (const CatalogueColumn& h : a->columns)
            if (!it->column(h.name))
                out << QStringLiteral("The column %1.%2 is not in this version's definition.").arg(name, h.name);
        for (const CatalogueConstraint& k : it->constraints)
            if (std::none_of(a->constraints.cbegin(), a->constraints.cend(),
                             [&k](const CatalogueConstraint& x) { return x.definition == k.definition; }))
                out << QStringLiteral("The table %1 lacks the constraint %2.").arg(name, k.definition);
        for (const CatalogueConstraint& k : a->constraints)
            if (std::none_of(it->constraints.cbegin(), it->constraints.cend(),
                             [&k](const CatalogueConstraint& x) { return x.definition == k.definition; }))
                out << QStringLiteral("The table %1 has the constraint %2, which this version's does not.").arg(name, k.definition);
    }
    for (auto it = expected.indexes.cbegin(); it != expected.indexes.cend(); ++it) {
        const auto a = actual.indexes.constFind(it.key());
        if (a == actual.indexes.cend())
            out << QStringLiteral("The index %1 is missing (%2).").arg(it.key(), it->definition);
        else if (a->definition != it->definition)
            out << QStringLiteral("The index %1 is \"%2\"; this version's is \"%3\".").arg(it.key(), a->definition, it->definition);
    }
    // An extra index counts only on a table that is expected, and the same goes for triggers
    // below. Extra views are reported whatever they belong to.
    for (auto it = actual.indexes.cbegin(); it != actual.indexes.cend(); ++it)
        if (expected.tables.contains(it->table) && !expected.indexes.contains(it.key()))
            out << QStringLiteral("The index %1 (%2) is not in this version's definition.").arg(it.key(), it->definition);
    for (auto it = expected.triggers.cbegin(); it != expected.triggers.cend(); ++it) {
        const auto a = actual.triggers.constFind(it.key());
        if (a == actual.triggers.cend())
            out << QStringLiteral("The trigger %1 is missing.").arg(it.key());
        else if (a->definition != it->definition)
            out << QStringLiteral("The trigger %1 is \"%2\"; this version's is \"%3\".").arg(it.key(), a->definition, it->definition);
    }
    for (auto it = actual.triggers.cbegin(); it != actual.triggers.cend(); ++it)
        if (expected.tables.contains(it->table) && !expected.triggers.contains(it.key()))
            out << QStringLiteral("The trigger %1 is not in this version's definition.").arg(it.key());
    for (auto it = expected.views.cbegin(); it != expected.views.cend(); ++it) {
        const auto a = actual.views.constFind(it.key());
        if (a == actual.views.cend())
            out << QStringLiteral("The view %1 is missing.").arg(it.key());
        else if (a->definition != it->definition)
            out << QStringLiteral("The view %1 is \"%2\"; this version's is \"%3\".").arg(it.key(), a->definition, it->definition);
    }
    for (auto it = actual.views.cbegin(); it != actual.views.cend(); ++it)
        if (!expected.views.contains(it.key()))
            out << QStringLiteral("The view %1 is not in this version's definition.").arg(it.key());
    return out;
}

// Does nothing when the table is already as the target has it, so a repeated call is harmless. The
// refusals come before the first statement that changes anything. `table` may carry a database
// prefix, and `conversions` maps column names to SQL expressions over the old row.
void rebuildTable(Connection& conn, const Catalogue& target, const QString& table, const QMap<QString, QString>& conversions,
                  const QStringList& dropColumns)
{
    const CatalogueTable* t = target.table(table);
    if (!t)
        throw DbError(QStringLiteral("The table %1 has no definition in this version.").arg(table));
    const Catalogue live = readCatalogue(conn);
    const CatalogueTable* l = live.table(table);
    if (!l)
        throw DbError(QStringLiteral("The table %1 is not in the database.").arg(table));
    // A table at its definition already (another step brought it there) is left as it is.
    Catalogue want, have;
    // `want` and `have` are cut down to this table with its indexes and triggers, so that
    // differences elsewhere, views included, do not cause a rebuild.
    want.tables.insert(catalogueKey(table), *t);
    have.tables.insert(catalogueKey(table), *l);
    for (const CatalogueIndex& i : target.indexes)
        if (i.table == catalogueKey(table))
            want.indexes.insert(catalogueKey(i.database, i.name), i);
    for (const CatalogueIndex& i : live.indexes)
        if (i.table == catalogueKey(table))
            have.indexes.insert(catalogueKey(i.database, i.name), i);
    for (const CatalogueTrigger& g : target.triggers)
        if (g.table == catalogueKey(table))
            want.triggers.insert(catalogueKey(g.database, g.name), g);
    for (const CatalogueTrigger& g : live.triggers)
        if (g.table == catalogueKey(table))
            have.triggers.insert(catalogueKey(g.database, g.name), g);
    if (catalogueDifferences(want, have).isEmpty())
        return;
    // With live columns id, qty and old_qty and a target of id and qty, the call is refused unless
    // dropColumns names old_qty. rebuildSqlite is not given that list and simply does not copy
    // such a column, so this test is what protects its values there.
    for (const CatalogueColumn& c : l->columns)
        if (!t->column(c.name) && !dropColumns.contains(c.name, Qt::CaseInsensitive))
            throw DbError(QStringLiteral("The column %1 of %2 is not in this version's definition, and its values would be "
                                         "lost: the step that changes the table names it among the columns it drops.")
                              .arg(c.name, table));
    if (conn.backend() == Backend::SQLite)
        rebuildSqlite(conn, target, *t, *l, live, conversions);
    else
        alterPostgres(conn, target, *t, *l, live, conversions, dropColumns);
}

namespace {
// The expressions of the CHECK clauses in a constraint's text.
QStringList checkExpressions(const QString& sql)
{
    // Follows the brackets by hand, because a pattern cannot pair nested ones here. "CHECK (a IN
    // (1,2))" gives "a IN (1,2)".
    QStringList out;
    static const QRegularExpression check(QStringLiteral(R"(\bCHECK\s*\()"), QRegularExpression::CaseInsensitiveOption);
    auto it = check.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        // Starts at 1 because the match has already taken the opening bracket.
        int depth = 1;
        bool quoted = false;
        qsizetype i = m.capturedEnd();
        for (; i < sql.size() && depth > 0; ++i) {
            const QChar c = sql[i];
            if (c == '\'')
                quoted = !quoted;
            else if (!quoted && c == '(')
                ++depth;
            else if (!quoted && c == ')')
                --depth;
        }
        // The loop stops one place past the closing bracket, hence the i - 1. A clause that never
        // closes gives nothing.
        if (depth == 0)
            out << sql.mid(m.capturedEnd(), i - 1 - m.capturedEnd());
    }
    return out;
}
} // namespace

// Lists existing rows that a check new in the target would refuse, and changes nothing itself.
// `limit` holds for each check expression, not for the whole list.
QStringList rowsBreakingNewChecks(Connection& conn, const Catalogue& target, int limit)
{
    const Catalogue live = readCatalogue(conn);
    const Dialect& d = conn.dialect();
    QStringList out;
    for (auto it = target.tables.cbegin(); it != target.tables.cend(); ++it) {
        const auto l = live.tables.constFind(it.key());
        // A table that is not there yet has no rows to test.
        if (l == live.tables.cend() || it->columns.isEmpty())
            continue;
        for (const CatalogueConstraint& k : it->constraints) {
            if (std::any_of(l->constraints.cbegin(), l->constraints.cend(),
                            [&k](const CatalogueConstraint& x) { return x.definition == k.definition; }))
                continue;
            // Taken from `sql`, not from `definition`, whose literals are in lower case and would
            // compare differently.
            for (const QString& expression : checkExpressions(k.sql)) {
                // Only a check over columns the table has now can be read before the upgrade.
                bool readable = true;
                // The expression is searched for each column that the live table lacks, as a whole
                // word: a missing column "qty" is not found in "qty_max".
                for (const CatalogueColumn& c : it->columns)
                    if (!l->column(c.name) && expression.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(c.name),
                                                                                        QRegularExpression::CaseInsensitiveOption)))
                        readable = false;
                if (!readable)
                    continue;
                // The first column serves to name the row in the message.
                const QString key = it->columns.front().name;
                // A row for which the expression is null is not selected, which agrees with SQL,
                // where a CHECK that gives null is met.
                Recordset rs = conn.query(QStringLiteral("SELECT %1 AS RowKey FROM %2.%3 WHERE NOT (%4) ORDER BY %1%5")
                                              .arg(key, d.schemaName(it->database), l->name, expression, d.limit(limit)));
                for (; !rs.eof(); rs.moveNext())
                    out << QStringLiteral("%1 row %2 = '%3' breaks check (%4)")
                               .arg(it.key(), key, rs.field("RowKey").text(), expression.simplified());
            }
        }
    }
    return out;
}

void convergeIndexes(Connection& conn, const Catalogue& target)
{
    // The empty last argument takes in the indexes of all the target's tables.
    convergeIndexesOf(conn, target, readCatalogue(conn), {});
}

void recreateViews(Connection& conn, const Catalogue& target)
{
    // Drops the live views that the target no longer has as well, since the list comes from the
    // database and not from the target.
    dropViews(conn, readCatalogue(conn));
    createViews(conn, target);
}

} // namespace db
