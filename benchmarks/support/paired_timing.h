#pragma once

// Two pieces of work timed in turn within one benchmark: each iteration runs both, so that a
// change of the machine's pace (another process, the virtual machine's neighbours, the
// server's background work) falls on both alike. Which one goes first is drawn anew for every
// iteration: the second finds the caches warmed by the first (the server's and the
// processor's), so a fixed order would favour one, and a plain alternation would fall in step
// with a case that itself alternates (two orders in turn). The two should also read different
// rows, for the same reason. The case reports the first one's time as its own (manual time)
// and, as counters, the second one's mean ("ref_mean_us") and the ratio of the two means
// ("mean_ratio"; the benchmark's own times are means too): a goal stated as "within so many
// times the direct statement" is read from one run, without comparing two cases timed at
// different moments. Means rather than medians: where the times have two peaks (a case that
// alternates two orders), a median falls on one peak or between them by chance.
//
//   BENCHMARK(BM_Something)->UseManualTime();
//   void BM_Something(benchmark::State& state) {
//       benchpair::Pair pair;
//       for (auto _ : state) {
//           pair.run(state, [&] { engine(); }, [&] { direct(); });
//       }
//       pair.report(state);
//   }

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

namespace benchpair {

class Pair {
public:
    // One iteration: `measured` and `reference`, each timed on its own.
    template <class Measured, class Reference>
    void run(benchmark::State& state, Measured&& measured, Reference&& reference) {
        double first = 0;
        double second = 0;
        if (coin_() % 2 == 0) {
            first = seconds(measured);
            second = seconds(reference);
        } else {
            second = seconds(reference);
            first = seconds(measured);
        }
        measured_ += first;
        reference_ += second;
        ++iterations_;
        state.SetIterationTime(first);
    }

    // The counters: "ref_mean_us" the reference's mean in microseconds, "mean_ratio" the
    // measured mean over the reference's.
    void report(benchmark::State& state) const {
        if (iterations_ == 0) {
            return;
        }
        state.counters["ref_mean_us"] = reference_ / static_cast<double>(iterations_) * 1e6;
        state.counters["mean_ratio"] = reference_ > 0 ? measured_ / reference_ : 0;
    }

private:
    template <class Work>
    static double seconds(Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    std::minstd_rand coin_{20261213};
    double measured_ = 0;
    double reference_ = 0;
    long iterations_ = 0;
};

} // namespace benchpair
