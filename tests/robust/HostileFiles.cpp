#include "HostileFiles.h"

#include <QFile>
#include <sqlite3.h>

namespace lumora::test {

const char* const UntypedSchema = R"(
create table recipe(id, name, source, effect, ingredients, preparation, usage, caution,
    initials, search_text);
create table recipe_detail(id, recipe_id, herb, dose, remark, herb_initials);
create table favorite(id integer primary key, recipe_id, note text not null, created_at text);
create table search_history(id integer primary key autoincrement, keyword text,
    scope integer, hit_count integer, searched_at text);
create table meta(key text primary key, value);
)";

const char* const IntegersInTextColumns =
    "insert into recipe values(1, 42, 7, 8, 9, 10, 11, 12, 13, 14);"
    "insert into recipe_detail values(1, 1, 5, 3.5, 0, 1);";

const char* const TextInIntegerColumns =
    "insert into recipe values('abc', 'x', '', '', '', '', '', '', '', '');"
    "insert into recipe values(1, '桂枝汤', '', '', '', '', '', '', '', '');"
    "insert into recipe_detail values('z', 1, '桂枝', '9g', '', '');";

const char* const NullInEveryColumn =
    "insert into recipe values(1, null, null, null, null, null, null, null, null, null);"
    "insert into recipe values(null, null, null, null, null, null, null, null, null, null);"
    "insert into recipe_detail values(null, 1, null, null, null, null);";

const char* const MalformedUtf8 =
    "insert into recipe values(1, cast(x'e6a1c2ff41' as text), cast(x'c0af' as text), '',"
    " cast(x'eda080' as text), '', '', '', '', '');"
    "insert into recipe_detail values(1, 1, cast(x'80' as text), cast(x'e6a1' as text), '',"
    " '');";

const char* const BlobValues =
    "insert into recipe values(1, x'e6a182e69e9de6b1a4', x'00ff', x'', x'00', x'', x'', x'',"
    " x'', x'');"
    "insert into recipe_detail values(1, 1, x'00', x'3967', x'', x'');";

const char* const FloatIds =
    "insert into recipe values(1.0, '桂枝汤', '', '', '', '', '', '', '', '');"
    "insert into recipe_detail values(1, 1.0, '桂枝', '9g', '', '');";

const char* const LoneSurrogateRows =
    "insert into recipe(id, name, search_text) values(1, cast(x'eda080e6b1a4' as text), 'x'),"
    " (2, '麻黄汤', '麻黄汤');";

#define LUMORA_RECIPE_VIEW_TABLES(FAVORITE_RECIPE_ID)                                              \
    "create table recipe_data(id integer primary key, name text, source text, effect text,"        \
    " ingredients text, preparation text, usage text, caution text, initials text,"                \
    " search_text text);"                                                                          \
    "create view recipe as select * from recipe_data;"                                             \
    "create table recipe_detail(id integer primary key, recipe_id integer, herb text,"             \
    " dose text, remark text, herb_initials text);"                                                \
    "create table favorite(id integer primary key, recipe_id " FAVORITE_RECIPE_ID ","              \
    " note text not null, created_at text);"                                                       \
    "create table search_history(id integer primary key autoincrement, keyword text,"              \
    " scope integer, hit_count integer, searched_at text);"                                        \
    "create table meta(key text primary key, value);"                                              \
    "insert into recipe_data(id, name, search_text, initials) values(1, '桂枝汤', '桂枝汤'," \
    " 'GZT');"                                                                                     \
    "insert into recipe_detail(id, recipe_id, herb) values(1, 1, '桂枝');"

const char* const RecipeViewSchema = LUMORA_RECIPE_VIEW_TABLES("integer");
const char* const RecipeViewForeignKeySchema =
    LUMORA_RECIPE_VIEW_TABLES("integer references recipe(id)");

#undef LUMORA_RECIPE_VIEW_TABLES

QString BigIdRows() {
    return QStringLiteral("insert into recipe(id, name, search_text) values(1, '桂枝汤', '桂枝汤'),"
                          " (4294967297, '大id汤', '大id汤'), (-4294967295, '负id汤', '负id汤'),"
                          " (9223372036854775807, '最大汤', '最大汤');"
                          "insert into recipe_detail(id, recipe_id, herb) values(1, 1, '桂枝'),"
                          " (4294967298, 4294967297, '麻黄');");
}

QString HugeComposition() {
    return QString(10 * 1024 * 1024 / 3, QChar(0x6842)) + QStringLiteral("END");
}

QString HugeFormulaRows(const QString& composition) {
    return QStringLiteral("insert into recipe(id, name, ingredients, search_text) values"
                          "(1, '大方', '%1', '大方');"
                          "with recursive n(i) as (select 1 union all select i + 1 from n"
                          " where i < 10000) insert into recipe_detail(id, recipe_id, herb,"
                          " dose) select 10001 - i, 1, 'herb' || (10001 - i), i || 'g' from n;")
        .arg(composition);
}

QString NamedFormulaRows(const QString& name) {
    return QStringLiteral("insert into recipe(id, name, search_text) values(1, '%1', '%1'),"
                          " (2, '麻黄汤', '麻黄汤');")
        .arg(QString(name).replace(u'\'', QStringLiteral("''")));
}

HostileDir::~HostileDir() {
    sqlite3_close(Writer);
}

HostileMaker FromSql(const char* schema, const QString& rows) {
    return [schema = QString::fromUtf8(schema), rows](HostileDir& dir) {
        return dir.Exec(schema + rows);
    };
}

HostileMaker Truncated(double keep) {
    return [keep](HostileDir& dir) {
        const QString error = dir.Exec(
            QString::fromUtf8(ForeignSchemaSql) +
            QStringLiteral("pragma page_size = 4096;"
                           "with recursive n(i) as (select 1 union all select i + 1 from n where"
                           " i < 3000) insert into recipe(id, name, ingredients, search_text)"
                           " select i, '方' || i, hex(randomblob(40)), '方' || i from n;"
                           "insert into recipe_detail(recipe_id, herb) select id, '药' from"
                           " recipe;"
                           "insert into meta values('recipe_count', '3000');"));
        if (!error.isEmpty())
            return error;
        QFile file(dir.DatabasePath());
        const qint64 size = file.size();
        const qint64 cut = keep == 0.0   ? 4096
                           : keep == 1.0 ? size - 1
                                         : qint64(size * keep) / 4096 * 4096 + 1234;
        if (!file.resize(qMax<qint64>(cut, 100)))
            return file.errorString();
        return QString();
    };
}

HostileMaker WalWithSideFiles() {
    return [](HostileDir& dir) {
        QString error = dir.Exec(QString::fromUtf8(ForeignSchemaSql));
        if (!error.isEmpty())
            return error;
        if (sqlite3_open(dir.DatabasePath().toUtf8().constData(), &dir.Writer) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(dir.Writer));
        char* message = nullptr;
        if (sqlite3_exec(dir.Writer,
                         "pragma journal_mode = wal; pragma wal_autocheckpoint = 0;"
                         "insert into recipe(id, name, search_text) values(1, '桂枝汤', '桂枝汤');"
                         "insert into recipe_detail(recipe_id, herb, dose) values(1, '桂枝', '9g');"
                         "insert into meta values('recipe_count', '1');",
                         nullptr, nullptr, &message) != SQLITE_OK)
            error = QString::fromUtf8(message ? message : "error");
        sqlite3_free(message);
        if (error.isEmpty() && (!QFile::exists(dir.DatabasePath() + QStringLiteral("-wal")) ||
                                !QFile::exists(dir.DatabasePath() + QStringLiteral("-shm"))))
            error = QStringLiteral("no side files");
        return error;
    };
}

} // namespace lumora::test
