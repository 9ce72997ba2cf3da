#pragma once
// A main() for Google Benchmark programs that ends with the figure lines bench/run collects:
// one per line, "name value unit" (for example "physics.raycast_us 3.9 us").
//
//   IB_BENCH_FIGURES({
//       {"BM_Raycast", "physics.raycast_us", "us", 1e-3},   // ns per iteration × scale
//   });

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ib::bench {

struct Figure {
    Figure(std::string bench, std::string figure, std::string u, double s = 1, std::string c = {})
        : benchmark(std::move(bench)),
          name(std::move(figure)),
          unit(std::move(u)),
          scale(s),
          counter(std::move(c)) {}
    std::string benchmark;  // the benchmark's name as registered (with its arguments: "BM_Crowd/100")
    std::string name;       // the figure's stable name
    std::string unit;
    double scale = 1;     // multiplies the real time per iteration in ns (or the counter)
    std::string counter;  // when set, the figure is this user counter instead of the time
};

/// Figures computed from other figures (ratios): name → function of the collected values.
struct Derived {
    std::string name;
    std::string unit;
    std::function<double(const std::map<std::string, double>&)> compute;
};

class FigureReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIteration;
    std::map<std::string, std::map<std::string, double>> counters;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.iterations == 0) continue;
            // Of repeated benchmarks, the median too ("BM_X/repeats:5/real_time_median").
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            std::string name = r.benchmark_name();
            nsPerIteration[name] = r.GetAdjustedRealTime() * ToNs(r.time_unit);
            for (const auto& [k, c] : r.counters) counters[name][k] = c.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    static double ToNs(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond:
                return 1;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1;
    }
};

inline int RunWithFigures(int argc, char** argv, const std::vector<Figure>& figures,
                          const std::vector<Derived>& derived = {}) {
    benchmark::Initialize(&argc, argv);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::map<std::string, double> values;
    for (const auto& f : figures) {
        double v;
        if (!f.counter.empty()) {
            auto it = reporter.counters.find(f.benchmark);
            if (it == reporter.counters.end() || !it->second.count(f.counter)) continue;
            v = it->second.at(f.counter) * f.scale;
        } else {
            auto it = reporter.nsPerIteration.find(f.benchmark);
            if (it == reporter.nsPerIteration.end()) continue;
            v = it->second * f.scale;
        }
        values[f.name] = v;
        std::printf("FIGURE %s %.4g %s\n", f.name.c_str(), v, f.unit.c_str());
    }
    for (const auto& d : derived)
        std::printf("FIGURE %s %.4g %s\n", d.name.c_str(), d.compute(values), d.unit.c_str());
    benchmark::Shutdown();
    return 0;
}

}  // namespace ib::bench
