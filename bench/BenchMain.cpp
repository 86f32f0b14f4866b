// Runs the benchmarks and then prints, per search, the median of the wrapper, the median of
// the bare statement and their ratio.
#include <QCoreApplication>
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
            if (run.run_type == Run::RT_Aggregate || !FMedians.contains(name))
                FMedians[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios() const {
        std::printf("\n%-32s %12s %12s %8s\n", "search (median, ms)", "TdmData", "bare", "ratio");
        for (const auto& [name, wrapped] : FMedians) {
            if (name.rfind("Search/", 0) != 0)
                continue;
            const auto bare = FMedians.find("Bare/" + name.substr(7));
            if (bare == FMedians.end())
                continue;
            std::printf("%-32s %12.2f %12.2f %8.3f\n", name.substr(7).c_str(), wrapped,
                        bare->second, wrapped / bare->second);
        }
    }

private:
    std::map<std::string, double> FMedians;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // TdmData looks for its folder through the application
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
