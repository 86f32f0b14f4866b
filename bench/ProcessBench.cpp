// Start-up to the first painted window and the resident memory across searches, each in a
// fresh process: the benchmark copies itself beside the synthetic database (the program
// finds tcm.sqlite beside its executable) and runs the copy in a child mode that goes through
// the program's real start-up, RunLumora with the real main window.
#include "bench/ProcessBench.h"

#include "app/Startup.h"
#include "app/WindowFactory.h"
#include "bench/BenchDatabases.h"
#include "bench/WindowFixture.h"
#include "ui/theme/FlatButton.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>

namespace lumora::bench {

namespace {

constexpr const char* kChildFlag = "--lumora-window-child";
constexpr int kMemorySearches = 1000;
constexpr int kMemorySample = 100;

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Keywords and scopes of the memory run: hit-rich, rare and no-hit, Chinese and initials.
const char* const kMemoryKeywords[] = {"黄芪", "汤", "HQ",  "益气", "伤寒", "不存在",
                                       "桂枝", "散", "GZT", "人参", "白术", "丸",
                                       "",     "%",  "a_c", "当归"};

// The 1,000 searches of the memory run, through the window's own handlers: a new text in
// the box and the timer's firing, or a scope button; each waits for the list's paint.
void RunSearches(MainWindow& form, PaintWatch& watch) {
    const int keywords = int(std::size(kMemoryKeywords));
    for (int i = 1; i <= kMemorySearches; ++i) {
        watch.Reset();
        if (i % 2 == 0) {
            Control<QLineEdit>(form, "SearchEdit")
                .setText(QString::fromUtf8(kMemoryKeywords[(i / 2) % keywords]));
            FireTimer(Control<QTimer>(form, "SearchTimer"));
        } else {
            ChooseScope(form, SearchScope((i / 2) % 6));
        }
        WaitForPaint(watch, Control<ListBox>(form, "ResultList").viewport());
        if (i % kMemorySample == 0)
            std::printf("rss_after %d %.1f\n", i, ResidentMb());
    }
}

// Watches the result list's first paint, then reports and closes the window.
class FirstPaint : public QObject {
public:
    FirstPaint(bool memory, std::int64_t spawnedNs) : m_memory(memory), m_spawnedNs(spawnedNs) {}
    MainWindow* Form = nullptr;
    PaintWatch Watch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_seen)
            return false;
        m_seen = true;
        watched->removeEventFilter(this);
        // Measured once the paint pass that this event belongs to is over.
        QTimer::singleShot(0, this, [this] { Report(); });
        return false;
    }

private:
    void Report() {
        const double elapsed = double(MonotonicNs() - m_spawnedNs) / 1e6;
        std::printf("first_paint_ms %.3f\ncpu_ms %.3f\nrss_mb %.1f\n", elapsed, ProcessCpuMs(),
                    ResidentMb());
        if (m_memory) {
            Watch.Watch(Control<ListBox>(*Form, "ResultList").viewport());
            RunSearches(*Form, Watch);
            std::printf("peak_mb %.1f\n", PeakResidentMb());
        }
        std::fflush(stdout);
        Form->close();
    }

    bool m_memory;
    std::int64_t m_spawnedNs;
    bool m_seen = false;
};

// The benchmark's own executable beside the database, so that the child finds it there.
QString ChildExecutable(std::size_t size) {
    const QString target = DatabaseFolder(size) + QStringLiteral("/lumora-window-bench");
    static std::map<std::size_t, bool> copied;
    if (!copied[size]) {
        QFile::remove(target);
        QFile::copy(QCoreApplication::applicationFilePath(), target);
        copied[size] = true;
    }
    return target;
}

// Runs one child and returns its report as name -> value; "rss_after N" becomes rss_after_N.
std::map<std::string, double> RunChild(std::size_t size, const char* mode, QString& error) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    const QString program = ChildExecutable(size);
    const std::int64_t spawned = MonotonicNs();
    child.start(program, {QString::fromLatin1(kChildFlag), QString::fromLatin1(mode),
                          QString::number(spawned)});
    std::map<std::string, double> report;
    if (!child.waitForFinished(30 * 60 * 1000) || child.exitCode() != 0) {
        error =
            QStringLiteral("child failed: ") + QString::fromLocal8Bit(child.readAllStandardError());
        return report;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            report[parts[0].toStdString()] = parts[1].toDouble();
        else if (parts.size() == 3)
            report[QByteArray(parts[0] + "_" + parts[1]).toStdString()] = parts[2].toDouble();
    }
    return report;
}

void Startup(benchmark::State& state) {
    const auto size = std::size_t(state.range(0));
    for (auto _ : state) {
        QString error;
        const auto report = RunChild(size, "startup", error);
        if (!report.contains("first_paint_ms")) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(report.at("first_paint_ms") / 1e3);
        state.counters["child_cpu_ms"] = report.at("cpu_ms");
        state.counters["rss_mb"] = report.at("rss_mb");
    }
}

void Memory(benchmark::State& state) {
    const auto size = std::size_t(state.range(0));
    for (auto _ : state) {
        QString error;
        const auto report = RunChild(size, "memory", error);
        const std::string last = "rss_after_" + std::to_string(kMemorySearches);
        if (!report.contains(last)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        state.SetIterationTime(report.at("first_paint_ms") / 1e3);
        state.counters["rss_start_mb"] = report.at("rss_mb");
        state.counters["rss_end_mb"] = report.at(last);
        state.counters["peak_mb"] = report.at("peak_mb");
        for (int i = kMemorySample; i <= kMemorySearches; i += kMemorySample) {
            const std::string key = "rss_after_" + std::to_string(i);
            std::printf("  Memory/%zu: rss after %d searches %.1f MB\n", size, i, report.at(key));
        }
    }
}

BENCHMARK(Startup)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Apply(WithSpread);
// A few minutes per run at 100,000 formulas; one run, its samples printed.
BENCHMARK(Memory)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(1);

} // namespace

int RunWindowChild(int argc, char** argv) {
    if (argc < 4 || std::strcmp(argv[1], kChildFlag) != 0)
        return -1;
    const bool memory = std::strcmp(argv[2], "memory") == 0;
    const std::int64_t spawned = std::stoll(argv[3]);
    FirstPaint watcher(memory, spawned);
    int programArgc = 1; // the program takes no arguments
    return RunLumora(
        programArgc, argv, [&watcher](FormulaStore& store) -> std::unique_ptr<QWidget> {
            std::unique_ptr<QWidget> window = CreateMainWindow(store);
            watcher.Form = static_cast<MainWindow*>(window.get());
            Control<ListBox>(*watcher.Form, "ResultList").viewport()->installEventFilter(&watcher);
            return window;
        });
}

} // namespace lumora::bench
