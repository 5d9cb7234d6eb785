#pragma once

// Two pieces of work timed in turn within one benchmark: each iteration runs both, so that a
// change of the machine's pace (another process, the virtual machine's neighbours, the
// server's background work) falls on both alike. Which one goes first alternates: the second
// finds the caches warmed by the first (the server's and the processor's), so a fixed order
// would favour one. The two should also read different rows, for the same reason. The case reports
// the first one's time as its own (manual time) and, as counters, the second one's median and the
// ratio of the two medians: a goal stated as "within so many times the direct statement" is read
// from one run, without comparing two cases timed at different moments.
//
//   BENCHMARK(BM_Something)->UseManualTime();
//   void BM_Something(benchmark::State& state) {
//       benchpair::Pair pair;
//       for (auto _ : state) {
//           pair.run(state, [&] { engine(); }, [&] { direct(); });
//       }
//       pair.report(state);
//   }

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstddef>
#include <vector>

namespace benchpair {

class Pair {
public:
    // One iteration: `measured` and `reference`, each timed on its own.
    template <class Measured, class Reference>
    void run(benchmark::State& state, Measured&& measured, Reference&& reference) {
        double first = 0;
        double second = 0;
        if (measuredFirst_) {
            first = seconds(measured);
            second = seconds(reference);
        } else {
            second = seconds(reference);
            first = seconds(measured);
        }
        measuredFirst_ = !measuredFirst_;
        measured_.push_back(first);
        reference_.push_back(second);
        state.SetIterationTime(first);
    }

    // The counters: "ref_us" the reference's median in microseconds, "ratio" the measured
    // median over the reference's.
    void report(benchmark::State& state) {
        if (measured_.empty()) {
            return;
        }
        const double measured = median(measured_);
        const double reference = median(reference_);
        state.counters["ref_us"] = reference * 1e6;
        state.counters["ratio"] = reference > 0 ? measured / reference : 0;
    }

private:
    template <class Work>
    static double seconds(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    static double median(std::vector<double> values) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    bool measuredFirst_ = true;
    std::vector<double> measured_;
    std::vector<double> reference_;
};

} // namespace benchpair
