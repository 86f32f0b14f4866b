// The herb-combination search, the nearest formulas and herb completion on synthetic files,
// each on the file as lumora-db writes it and on a copy without its stored herb index (an
// older or changed file, searched from the herb rows): the ratio shows what the index saves.
#include "bench/BenchDatabases.h"
#include "data/Connection.h"
#include "data/herbs/CombinationSearch.h"
#include "data/herbs/HerbCompletion.h"
#include "data/herbs/SimilarFormulas.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <map>
#include <sqlite3.h>
#include <string>

namespace lumora::bench {

namespace {

// The synthetic file, or a copy of it whose stored herb index another program has removed.
QString HerbDatabase(std::size_t size, bool stored) {
    const QString path = DatabaseFolder(size) + QStringLiteral("/tcm.sqlite");
    if (stored)
        return path;
    static std::map<std::size_t, QString> copies;
    if (const auto found = copies.find(size); found != copies.end())
        return found->second;
    const QString copy = DatabaseFolder(size) + QStringLiteral("/without-index.sqlite");
    QFile::remove(copy);
    QFile::copy(path, copy);
    sqlite3* db = nullptr;
    sqlite3_open_v2(copy.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "delete from herb_index", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    copies.emplace(size, copy);
    return copy;
}

struct CombinationCase {
    const char* Name;
    CombinationQuery Query;
};

const CombinationCase kCombinations[] = {
    {"with2-without1",
     {{QStringLiteral("桂枝"), QStringLiteral("白芍")}, {QStringLiteral("大黄")}}},
    {"classical-range", {{QStringLiteral("芍药")}, {}, 4, 8}},
    {"leave-out", {{QStringLiteral("甘草")}, {}, 0, 0, true}},
    {"nohit", {{QStringLiteral("不存在")}, {}}},
};

void Combination(benchmark::State& state, std::size_t size, bool stored, CombinationQuery query) {
    Connection connection;
    connection.Open(HerbDatabase(size, stored));
    CombinationResult result = FindByCombination(connection, query); // fills the page cache
    for (auto _ : state) {
        result = FindByCombination(connection, query);
        benchmark::DoNotOptimize(result.total);
    }
    state.counters["total"] = result.total;
}

void Similar(benchmark::State& state, std::size_t size, bool stored) {
    Connection connection;
    connection.Open(HerbDatabase(size, stored));
    const qint32 id = qint32(size / 3);
    std::vector<SimilarFormula> similar = FindSimilar(connection, id);
    for (auto _ : state) {
        similar = FindSimilar(connection, id);
        benchmark::DoNotOptimize(similar.data());
    }
    state.counters["hits"] = double(similar.size());
}

void Complete(benchmark::State& state, std::size_t size) {
    Connection connection;
    connection.Open(HerbDatabase(size, true));
    QStringList names;
    for (auto _ : state) {
        names = CompleteHerb(connection, QStringLiteral("b"));
        benchmark::DoNotOptimize(names.size());
    }
    state.counters["names"] = double(names.size());
}

const bool kRegistered = [] {
    for (const std::size_t size : {std::size_t(10000), std::size_t(100000)}) {
        for (const bool stored : {true, false}) {
            const std::string suffix = std::to_string(size) + (stored ? "/stored" : "/from-rows");
            for (const CombinationCase& c : kCombinations)
                benchmark::RegisterBenchmark(("Herbs/Combination/" + suffix + "/" + c.Name).c_str(),
                                             Combination, size, stored, c.Query)
                    ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("Herbs/Similar/" + suffix).c_str(), Similar, size, stored)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark(("Herbs/Complete/" + std::to_string(size)).c_str(), Complete,
                                     size)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

} // namespace lumora::bench
