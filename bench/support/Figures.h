#pragma once
// A main() for Google Benchmark programs that ends with the figure lines bench/run collects:
// one per line, "name value unit" (for example "physics.raycast_us 3.9 us").
//
//   IB_BENCH_FIGURES({
//       {"BM_Raycast", "physics.raycast_us", "us", 1e-3},   // ns per iteration × scale
//   });
//
// A program that compares benchmarks (ratios) asks for repetitions: they then run interleaved in a
// random order (--benchmark_enable_random_interleaving), each figure is the median over the
// repetitions, and each ratio the median of the ratios taken repetition by repetition, so a slow
// patch of the machine lands on both sides of a ratio instead of on one.
//
// With IB_BENCH_SMOKE set (bench/run --smoke) every benchmark runs once, briefly, and the program
// fails only when a benchmark reports an error.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace ib::bench {

/// Whether this is a smoke run (each benchmark once, no figures checked): benchmarks that fix
/// their own iteration counts use fewer then.
inline bool Smoke() {
    const char* v = std::getenv("IB_BENCH_SMOKE");
    return v && *v && std::string(v) != "0";
}
/// `n` iterations, or 2 in a smoke run.
inline int Iterations(int n) {
    return Smoke() ? std::min(n, 2) : n;
}

struct Figure {
    Figure(std::string bench, std::string figure, std::string u, double s = 1, std::string c = {})
        : benchmark(std::move(bench)),
          name(std::move(figure)),
          unit(std::move(u)),
          scale(s),
          counter(std::move(c)) {}
    std::string benchmark;  // the benchmark's name as registered with its arguments ("BM_Crowd/100"),
                            // without the "/iterations:N" or "/min_time:S" a fixed count or time adds
    std::string name;       // the figure's stable name
    std::string unit;
    double scale = 1;     // multiplies the real time per iteration in ns (or the counter)
    std::string counter;  // when set, the figure is this user counter instead of the time
};

/// Figures computed from other figures (ratios): name → function of one repetition's values.
/// A value missing from the map (the benchmark did not run) may be read as absent: return a
/// negative number then and no line is printed.
struct Derived {
    std::string name;
    std::string unit;
    std::function<double(const std::map<std::string, double>&)> compute;
};

struct Options {
    int repetitions = 1;  // > 1: interleaved repetitions, medians
};

class FigureReporter : public benchmark::ConsoleReporter {
public:
    // Per benchmark (name without "/iterations:N"), one value per repetition in repetition order.
    std::map<std::string, std::vector<double>> nsPerIteration;
    std::map<std::string, std::map<std::string, std::vector<double>>> counters;
    std::vector<std::string> errors;

    static std::string Plain(const std::string& name) {
        static const std::regex fixed("/(iterations|repeats|min_time):[0-9.]+");
        return std::regex_replace(name, fixed, "");
    }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred) errors.push_back(r.benchmark_name() + ": " + r.error_message);
            if (r.run_type != Run::RT_Iteration || r.iterations == 0 || r.error_occurred) continue;
            const std::string name = Plain(r.benchmark_name());
            nsPerIteration[name].push_back(r.GetAdjustedRealTime() * ToNs(r.time_unit));
            for (const auto& [k, c] : r.counters) counters[name][k].push_back(c.value);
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

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline int RunWithFigures(int argc, char** argv, const std::vector<Figure>& figures,
                          const std::vector<Derived>& derived = {}, Options options = {}) {
    // Our defaults go first, so flags given on the command line still win.
    std::vector<std::string> extra;
    if (Smoke()) {
        extra = {"--benchmark_min_time=0.001", "--benchmark_repetitions=1"};
    } else if (options.repetitions > 1) {
        extra = {"--benchmark_repetitions=" + std::to_string(options.repetitions),
                 "--benchmark_enable_random_interleaving=true"};
    }
    std::vector<char*> args{argv[0]};
    for (std::string& e : extra) args.push_back(e.data());
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // One map of values per repetition: the figures' medians, and the ratios repetition by repetition.
    std::vector<std::map<std::string, double>> perRepetition;
    for (const auto& f : figures) {
        const std::vector<double>* values = nullptr;
        if (!f.counter.empty()) {
            auto it = reporter.counters.find(f.benchmark);
            if (it == reporter.counters.end() || !it->second.count(f.counter)) continue;
            values = &it->second.at(f.counter);
        } else {
            auto it = reporter.nsPerIteration.find(f.benchmark);
            if (it == reporter.nsPerIteration.end()) continue;
            values = &it->second;
        }
        std::vector<double> scaled;
        for (size_t i = 0; i < values->size(); ++i) {
            scaled.push_back((*values)[i] * f.scale);
            if (perRepetition.size() <= i) perRepetition.resize(i + 1);
            perRepetition[i][f.name] = scaled.back();
        }
        std::printf("FIGURE %s %.4g %s\n", f.name.c_str(), Median(scaled), f.unit.c_str());
    }
    for (const auto& d : derived) {
        std::vector<double> each;
        for (const auto& values : perRepetition)
            if (double v = d.compute(values); v >= 0) each.push_back(v);
        if (!each.empty()) std::printf("FIGURE %s %.4g %s\n", d.name.c_str(), Median(each), d.unit.c_str());
    }
    benchmark::Shutdown();
    for (const std::string& e : reporter.errors) std::fprintf(stderr, "bench: %s\n", e.c_str());
    return reporter.errors.empty() ? 0 : 1;
}

/// A ratio of two figures of the same repetition (a derived figure's compute); absent when either is.
inline std::function<double(const std::map<std::string, double>&)> Ratio(std::string over,
                                                                         std::string under) {
    return [over, under](const std::map<std::string, double>& v) {
        auto a = v.find(over), b = v.find(under);
        if (a == v.end() || b == v.end() || b->second <= 0) return -1.0;
        return a->second / b->second;
    };
}

}  // namespace ib::bench
