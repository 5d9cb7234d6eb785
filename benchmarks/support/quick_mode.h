#pragma once

// The quick mode every benchmark has: with the argument --quick a benchmark runs over a small
// database of its own (a few thousand rows, made in seconds) and each case only briefly, so
// that the test suite can run it once and a benchmark that can no longer run fails there.
// Nothing is timed or compared in that run; the figures come from full runs.
//
//   int main(int argc, char** argv) {
//       const benchquick::Mode mode(argc, argv);   // before benchmark::Initialize
//       benchmark::Initialize(&argc, argv);
//       if (!prepareDatabase(mode)) return 1;
//       return benchquick::run(mode);
//   }

#include <benchmark/benchmark.h>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace benchquick {

class Mode {
public:
    // Takes --quick out of the arguments; in its place each case runs for a moment only.
    Mode(int& argc, char** argv) {
        static char briefly[] = "--benchmark_min_time=0.005";
        for (int i = 1; i < argc; ++i) {
            if (std::strcmp(argv[i], "--quick") == 0) {
                quick_ = true;
                argv[i] = briefly;
            }
        }
    }

    bool quick() const { return quick_; }
    // A count of the full run, or its small stand-in in the quick mode.
    template <class Count>
    Count pick(Count full, Count quick) const {
        return quick_ ? quick : full;
    }
    // The database of the full run, or the quick mode's own beside it.
    std::string database(const std::string& full) const { return quick_ ? full + "_quick" : full; }

private:
    bool quick_ = false;
};

// The console's report, noting whether any case reported an error.
class ErrorNotingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed_ = true;
                std::cerr << "benchmark " << run.benchmark_name()
                          << " failed: " << run.error_message << "\n";
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    bool failed() const { return failed_; }

private:
    bool failed_ = false;
};

// Runs the benchmarks chosen by the arguments; 1 when any of them failed, or in the quick
// mode when none ran.
inline int run(const Mode& mode) {
    ErrorNotingReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed() || (mode.quick() && ran == 0) ? 1 : 0;
}

} // namespace benchquick
