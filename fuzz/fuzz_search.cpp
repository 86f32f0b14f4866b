// FormulaStore::Search with any keyword and scope against a small database whose rows hold
// NULLs, LIKE wildcards, full-width text and pinyin initials.
#include "data/Failure.h"
#include "data/FormulaStore.h"
#include "tests/data/FixtureSchema.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

using namespace lumora;

namespace {

std::unique_ptr<QTemporaryDir> gDir;
std::unique_ptr<FormulaStore> gStore;

const char* const Rows = R"(
insert into recipe values(1, '桂枝汤', '《伤寒论》', '解肌发表', '桂枝 芍药 甘草', '', '', '', 'GZT',
    '桂枝汤 GZT 桂枝 芍药');
insert into recipe values(2, '麻黄汤', '《伤寒论》', '发汗解表', '麻黄 桂枝', '', '', '', 'MHT',
    '麻黄汤 MHT');
insert into recipe values(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
insert into recipe values(4, '100%_a_c', 'abc', 'ＡＢＣ　全角', '', '', '', '', 'ABC', '100%');
insert into recipe values(5, 'gzt 汤', '', '', '', '', '', '', 'GT', 'gzt');
insert into recipe_detail values(1, 1, '桂枝', '9g', '', 'GZ');
insert into recipe_detail values(2, 1, '芍药', '9g', NULL, 'SY');
insert into recipe_detail values(3, 2, NULL, NULL, NULL, NULL);
insert into recipe_detail values(4, 4, '%', '_', '', '%');
insert into favorite values(1, 1, '', '2024-01-31 09:05:03');
insert into favorite values(2, 4, '', '2024-01-31 09:05:03');
insert into meta values('recipe_count', '5');
)";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gDir = std::make_unique<QTemporaryDir>();
    if (!gDir->isValid())
        return 1;
    sqlite3* db = nullptr;
    const QByteArray path = gDir->filePath(QStringLiteral("tcm.sqlite")).toUtf8();
    if (sqlite3_open(path.constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, test::ForeignSchemaSql, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, Rows, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_close(db);
    gStore = std::make_unique<FormulaStore>(gDir->path());
    gStore->Connect();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const auto scope = SearchScope(data[0] % 6);
    const qint32 limit = data[1] & 0x80 ? qint32(data[1] & 0x7F) - 8 : 200;
    const char* rest = reinterpret_cast<const char*>(data + 2);
    const qsizetype restSize = qsizetype(size - 2);
    // UTF-16 input reaches lone surrogates and NUL code units; UTF-8 the common case.
    const QString keyword = data[1] & 1
                                ? QString(reinterpret_cast<const QChar*>(rest), restSize / 2)
                                : QString::fromUtf8(rest, restSize);
    std::vector<SearchHit> hits;
    try {
        hits = gStore->Search(scope, keyword, limit);
    } catch (const std::exception&) {
        // No keyword may make the statement fail on a sound database.
        std::abort();
    }
    if (limit >= 0 && qint64(hits.size()) > limit)
        std::abort();
    QSet<qint32> ids;
    for (const SearchHit& hit : hits) {
        const qint32 id = hit.Id;
        if (ids.contains(id))
            std::abort();
        ids.insert(id);
        if (scope == SearchScope::Favorite && id != 1 && id != 4)
            std::abort();
    }
    return 0;
}
