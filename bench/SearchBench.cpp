// FormulaStore::Search for every scope against the plain search statement (every file's,
// data/SearchStatement.h) run through bare sqlite3_prepare/step with the engine's own LIKE
// on the same file: the ratio shows what the program's statements and LIKE save.
#include "bench/BenchDatabases.h"
#include "data/FormulaStore.h"
#include "data/SearchStatement.h"
#include "data/TextRules.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <string>

namespace lumora::bench {

namespace {

void WrapperSearch(benchmark::State& state, std::size_t size, SearchScope scope, QString keyword) {
    FormulaStore data(DatabaseFolder(size));
    data.Connect();
    // The first search of a connection fills its page cache; a user typing sees the rest.
    std::size_t hits = data.Search(scope, keyword, 200).size();
    for (auto _ : state) {
        hits = data.Search(scope, keyword, 200).size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = double(hits);
}

void BareSearch(benchmark::State& state, std::size_t size, SearchScope scope, QString keyword) {
    const QString trimmed = TrimText(keyword);
    const auto pattern = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("%") : QLatin1Char('%') + text + QLatin1Char('%');
    };
    const std::string sql =
        PlainSearchLines(scope, !trimmed.isEmpty()).join(QLatin1Char('\n')).toStdString();
    const std::vector<std::pair<std::string, QVariant>> params{
        {":kw", pattern(trimmed)},
        {":init", pattern(AsciiUpper(trimmed))},
        {":namekw", pattern(trimmed)},
        {":lim", QVariant(200)},
    };

    sqlite3* db = nullptr;
    const std::string path = QString(DatabaseFolder(size) + "/tcm.sqlite").toStdString();
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    std::int64_t hits = 0;
    bool warm = false;
    for (;;) {
        // One untimed pass first, as for the wrapper, then the timed ones.
        if (warm && !state.KeepRunning())
            break;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        for (const auto& [name, value] : params) {
            const int index = sqlite3_bind_parameter_index(stmt, name.c_str());
            if (index == 0)
                continue;
            if (value.typeId() == QMetaType::Int) {
                sqlite3_bind_int(stmt, index, value.toInt());
            } else {
                const QByteArray text = value.toString().toUtf8();
                sqlite3_bind_text(stmt, index, text.constData(), int(text.size()),
                                  SQLITE_TRANSIENT);
            }
        }
        hits = 0;
        std::size_t bytes = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++hits;
            for (int c = 0; c < 6; ++c) {
                bytes += std::size_t(sqlite3_column_bytes(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            }
            bytes += std::size_t(sqlite3_column_int(stmt, 6));
        }
        sqlite3_finalize(stmt);
        benchmark::DoNotOptimize(bytes);
        warm = true;
    }
    state.counters["hits"] = double(hits);
    sqlite3_close(db);
}

// Registered at start-up: per size, per scope, a hit-rich and a no-hit keyword.
const bool kRegistered = [] {
    for (const std::size_t size : {std::size_t(10000), std::size_t(100000)}) {
        for (const ScopeCase& c : kScopes) {
            for (const bool rich : {true, false}) {
                const QString keyword = QString::fromUtf8(rich ? c.RichKeyword : kNoHit);
                const std::string suffix =
                    std::to_string(size) + "/" + c.Name + "/" + (rich ? "rich" : "nohit");
                benchmark::RegisterBenchmark(("Search/" + suffix).c_str(), WrapperSearch, size,
                                             c.Scope, keyword)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(("Bare/" + suffix).c_str(), BareSearch, size, c.Scope,
                                             keyword)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return true;
}();

} // namespace

} // namespace lumora::bench
