#pragma once

#include "DataFixture.h"

#include <QMetaType>
#include <QString>
#include <functional>

struct sqlite3;

namespace lumora::test {

// The program's tables with every column left without a type, so that any value fits any
// column, as a carelessly made database may have it.
extern const char* const UntypedSchema;

// Rows for UntypedSchema: formula 1 and one herb row of it, each time with odd values.
extern const char* const IntegersInTextColumns;
extern const char* const TextInIntegerColumns;
extern const char* const NullInEveryColumn;
extern const char* const MalformedUtf8;
extern const char* const BlobValues;
extern const char* const FloatIds;

// For ForeignSchemaSql: formula 1 whose name is a lone surrogate in UTF-8 form followed by 汤,
// formula 2 "麻黄汤".
extern const char* const LoneSurrogateRows;

// The formula table as a view over a table of its own, holding 桂枝汤 (id 1, initials GZT)
// with one herb row.
extern const char* const RecipeViewSchema;
// The same, but the favourites refer to the view with a foreign key.
extern const char* const RecipeViewForeignKeySchema;

// For ForeignSchemaSql: 桂枝汤 (id 1) with a herb row, and formulas whose ids lie outside the
// 32-bit range (2^32 + 1 with a herb row, -(2^32 - 1), 2^63 - 1).
QString BigIdRows();
// About 10 MB of composition text ending in "END".
QString HugeComposition();
// For ForeignSchemaSql: formula 1 "大方" with the given composition and 10,000 herb rows, stored
// in reverse order of their ids; herb n has the dose "<10001 - n>g".
QString HugeFormulaRows(const QString& composition);
// For ForeignSchemaSql: formula 1 with the given name, formula 2 "麻黄汤".
QString NamedFormulaRows(const QString& name);

// A program folder whose database another program may still hold open.
class HostileDir : public FixtureDir {
public:
    HostileDir() = default;
    ~HostileDir();
    // That other program's connection, or nullptr; closed with the folder.
    sqlite3* Writer = nullptr;
};

// Fills a folder with one hostile database; returns an empty string, else SQLite's message.
using HostileMaker = std::function<QString(HostileDir&)>;

// The given schema and statements, run on a connection of the test's own.
HostileMaker FromSql(const char* schema, const QString& rows);
// 3,000 formulas with one herb row each, in 4 KiB pages, then cut: keep 0 keeps the first
// page, 1 all but the last byte, anything between that share of the file plus 1234 bytes,
// which ends inside a page.
HostileMaker Truncated(double keep);
// A database in write-ahead-log mode whose rows (桂枝汤 with one herb row, recipe_count 1)
// are still in the -wal file; the writing connection stays open in Writer, so the -wal and
// -shm side files stay as well.
HostileMaker WalWithSideFiles();

} // namespace lumora::test

Q_DECLARE_METATYPE(lumora::test::HostileMaker)
