// The builder end to end: pinyin, traditional forms, search text, rows, indexes, ANALYZE.
#include "tools/db/DatabaseWriter.h"
#include "tools/db/Synthetic.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace lumora::bench {

namespace {

void BuildDatabase(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto formulas = builder::SyntheticFormulas(count, 7);
    const std::string path = QDir::temp().filePath("lumora-bench-build.sqlite").toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QString::fromStdString(path));
        state.ResumeTiming();
        builder::WriteDatabase(formulas, path, "synthetic");
    }
    QFile::remove(QString::fromStdString(path));
    state.counters["formulas_per_second"] =
        benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BuildDatabase)->Arg(10000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

} // namespace lumora::bench
