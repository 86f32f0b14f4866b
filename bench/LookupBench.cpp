// Loading one formula and its herb rows, as a click in the result list does.
#include "bench/BenchDatabases.h"
#include "data/FormulaStore.h"

#include <benchmark/benchmark.h>

namespace lumora::bench {

namespace {

void GetRecipeAndDetails(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(state.range(0));
    FormulaStore data(DatabaseFolder(size));
    data.Connect();
    std::uint64_t next = 12345;
    for (auto _ : state) {
        next = next * 6364136223846793005ull + 1442695040888963407ull;
        const auto id = static_cast<qint32>((next >> 33) % size + 1);
        benchmark::DoNotOptimize(data.Recipe(id));
        benchmark::DoNotOptimize(data.Herbs(id).size());
    }
}
BENCHMARK(GetRecipeAndDetails)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

} // namespace lumora::bench
