// Runs the benchmarks and then prints, per search, the median of the wrapper, the median of
// the bare statement and their ratio, and what the window adds to the database's time.
#include "bench/ProcessBench.h"
#include "bench/WindowFixture.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            // With repetitions the median row counts; without, the single run does.
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate || !m_medians.contains(name)) {
                m_medians[name] = run.GetAdjustedRealTime();
                m_cpuMedians[name] = run.GetAdjustedCPUTime();
                for (const char* counter : {"db_wall_ms", "db_cpu_ms"}) {
                    if (const auto found = run.counters.find(counter); found != run.counters.end())
                        m_counters[name + "#" + counter] = found->second.value;
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // CPU medians are the measure (the machine is shared); wall beside them.
    void PrintRatios() const {
        std::printf("\n%-32s %10s %10s %8s %10s %10s\n", "search (median, ms)", "cpu", "bare cpu",
                    "ratio", "wall", "bare wall");
        for (const auto& [name, wrapped] : m_cpuMedians) {
            if (name.rfind("Search/", 0) != 0)
                continue;
            const std::string bareName = "Bare/" + name.substr(7);
            const auto bare = m_cpuMedians.find(bareName);
            if (bare == m_cpuMedians.end())
                continue;
            std::printf("%-32s %10.2f %10.2f %8.3f %10.2f %10.2f\n", name.substr(7).c_str(),
                        wrapped, bare->second, wrapped / bare->second, m_medians.at(name),
                        m_medians.at(bareName));
        }
    }

    // Window/Search/X is the timer's firing to the painted window; its db_* counters the
    // database's own time of the same search, run just before on the same connection.
    void PrintWindowShare() const {
        std::printf("\n%-28s %10s %10s %10s %10s %10s %10s\n", "window (median, ms)", "win wall",
                    "db wall", "added", "win cpu", "db cpu", "added");
        for (const auto& [name, window] : m_medians) {
            if (name.rfind("Window/Search/", 0) != 0)
                continue;
            const auto dbWall = m_counters.find(name + "#db_wall_ms");
            const auto dbCpu = m_counters.find(name + "#db_cpu_ms");
            if (dbWall == m_counters.end() || dbCpu == m_counters.end())
                continue;
            const double windowCpu = m_cpuMedians.at(name);
            std::printf("%-28s %10.2f %10.2f %10.2f %10.2f %10.2f %10.2f\n",
                        name.substr(14).c_str(), window, dbWall->second, window - dbWall->second,
                        windowCpu, dbCpu->second, windowCpu - dbCpu->second);
        }
    }

private:
    std::map<std::string, double> m_medians;
    std::map<std::string, double> m_cpuMedians;
    std::map<std::string, double> m_counters;
};

} // namespace

int main(int argc, char** argv) {
    if (const int child = lumora::bench::RunWindowChild(argc, argv); child >= 0)
        return child;
    // The window benchmarks paint offscreen, whatever display there is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // FormulaStore looks for its folder through the application
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    lumora::bench::CloseWindow(); // its widgets go before the application object
    reporter.PrintRatios();
    reporter.PrintWindowShare();
    benchmark::Shutdown();
    return 0;
}
