// What the user feels in the main window: from the debounce timer's firing to the result
// list and the detail pane painted, the result list's refill, the detail pane and scrolling.
// Each runs the real window (offscreen) on the synthetic databases.
#include "bench/BenchDatabases.h"
#include "bench/WindowFixture.h"
#include "data/TextRules.h"
#include "ui/theme/FlatButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace lumora::bench {

namespace {

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Puts the window into a scope and the box's text, as the user would, and lets the
// searches that this runs finish painting; the debounce timer is left stopped.
void Prepare(BenchWindow& w, SearchScope scope, const QString& keyword) {
    MainWindow& form = *w.Form;
    Control<QLineEdit>(form, "SearchEdit").setText(keyword);
    w.Watch.Reset();
    ChooseScope(form, scope);
    Control<QTimer>(form, "SearchTimer").stop();
    WaitForPaint(w.Watch, Control<ListBox>(form, "ResultList").viewport());
}

// Each pass first runs the same search on the window's own connection, database only
// (untimed, reported as db_*), then the timer's firing to the painted window (timed): the
// pair shares the machine's state of the moment, which on a loaded machine drifts more
// than the window's share.
void TimerToPaint(benchmark::State& state, std::size_t size, SearchScope scope, QString keyword) {
    BenchWindow& w = WindowFor(size);
    MainWindow& form = *w.Form;
    Prepare(w, scope, keyword);
    QTimer& timer = Control<QTimer>(form, "SearchTimer");
    QWidget* results = Control<ListBox>(form, "ResultList").viewport();
    double detailPaints = 0;
    double dbWall = 0;
    double dbCpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        benchmark::DoNotOptimize(w.Data.Search(scope, TrimText(keyword), 200));
        dbCpu += ThreadCpuMs() - cpuStart;
        dbWall +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        w.Watch.Reset();
        state.ResumeTiming();

        FireTimer(timer);
        if (!WaitForPaint(w.Watch, results)) {
            state.SkipWithError("the result list was not painted");
            break;
        }
        // A no-hit search that finds the pane already empty has nothing there to repaint.
        detailPaints += DetailPainted(w) ? 1 : 0;
    }
    state.counters["hits"] = double(form.Results().size());
    state.counters["detail_painted"] =
        benchmark::Counter(detailPaints, benchmark::Counter::kAvgIterations);
    state.counters["db_wall_ms"] = benchmark::Counter(dbWall, benchmark::Counter::kAvgIterations);
    state.counters["db_cpu_ms"] = benchmark::Counter(dbCpu, benchmark::Counter::kAvgIterations);
}

void FillResults200(benchmark::State& state) {
    BenchWindow& w = WindowFor(std::size_t(state.range(0)));
    MainWindow& form = *w.Form;
    Prepare(w, SearchScope::All, QString::fromUtf8(kScopes[0].RichKeyword));
    // Each pass hands the window a copy of the search's hits.
    for (auto _ : state) {
        w.Watch.Reset();
        CallFillResults(form, form.Results());
        if (!WaitForPaint(w.Watch, Control<ListBox>(form, "ResultList").viewport())) {
            state.SkipWithError("the result list was not painted");
            break;
        }
    }
    state.counters["hits"] = double(form.Results().size());
}

void ShowRecipe50(benchmark::State& state) {
    const auto size = std::size_t(state.range(0));
    BenchWindow& w = WindowFor(size);
    MainWindow& form = *w.Form;
    for (auto _ : state) {
        w.Watch.Reset();
        CallShowRecipe(form, LongFormulaId(size));
        if (!WaitForPaint(w.Watch, Control<QPlainTextEdit>(form, "SourceMemo").viewport())) {
            state.SkipWithError("the detail pane was not painted");
            break;
        }
    }
    state.counters["herb_rows"] = double(Control<ListBox>(form, "HerbList").Count());
}

// One pass scrolls the 200 hits from the top to the bottom one item per frame; a frame is
// the scroll step and the paint it causes.
void Scroll(benchmark::State& state) {
    BenchWindow& w = WindowFor(std::size_t(state.range(0)));
    MainWindow& form = *w.Form;
    Prepare(w, SearchScope::All, QString::fromUtf8(kScopes[0].RichKeyword));
    QWidget* results = Control<ListBox>(form, "ResultList").viewport();
    QScrollBar* bar = Control<ListBox>(form, "ResultList").verticalScrollBar();
    std::vector<double> wall;
    std::vector<double> cpu;
    for (auto _ : state) {
        state.PauseTiming();
        w.Watch.Reset();
        bar->setValue(0);
        WaitForPaint(w.Watch, results);
        wall.clear();
        cpu.clear();
        state.ResumeTiming();
        for (int value = 1; value <= bar->maximum(); ++value) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            w.Watch.Reset();
            bar->setValue(value);
            if (!WaitForPaint(w.Watch, results)) {
                state.SkipWithError("a scroll step was not painted");
                return;
            }
            cpu.push_back(ThreadCpuMs() - cpuStart);
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
    }
    if (wall.empty())
        return;
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["frames"] = double(wall.size());
    state.counters["frame_median_ms"] = median(wall);
    state.counters["frame_worst_ms"] = *std::max_element(wall.begin(), wall.end());
    state.counters["frame_cpu_median_ms"] = median(cpu);
    state.counters["frame_cpu_worst_ms"] = *std::max_element(cpu.begin(), cpu.end());
}

const bool kRegistered = [] {
    for (const std::size_t size : {std::size_t(10000), std::size_t(100000)}) {
        const std::string n = std::to_string(size);
        for (const ScopeCase& c : kScopes) {
            for (const bool rich : {true, false}) {
                const QString keyword = QString::fromUtf8(rich ? c.RichKeyword : kNoHit);
                const std::string name =
                    "Window/Search/" + n + "/" + c.Name + "/" + (rich ? "rich" : "nohit");
                benchmark::RegisterBenchmark(name.c_str(), TimerToPaint, size, c.Scope, keyword)
                    ->Unit(benchmark::kMillisecond)
                    ->MinTime(size > 10000 ? 1.0 : 0.2)
                    ->Apply(WithSpread);
            }
        }
        benchmark::RegisterBenchmark("Window/FillResults200", FillResults200)
            ->Arg(std::int64_t(size))
            ->Unit(benchmark::kMillisecond)
            ->Apply(WithSpread);
        benchmark::RegisterBenchmark("Window/ShowRecipe50", ShowRecipe50)
            ->Arg(std::int64_t(size))
            ->Unit(benchmark::kMillisecond)
            ->Apply(WithSpread);
        benchmark::RegisterBenchmark("Window/Scroll200", Scroll)
            ->Arg(std::int64_t(size))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Apply(WithSpread);
    }
    return true;
}();

} // namespace

} // namespace lumora::bench
