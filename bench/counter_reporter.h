// A console reporter that also gathers one counter of one benchmark by the
// benchmark's argument (the median when runs are repeated), so that a
// benchmark can print a summary line over its sizes when the runs are done.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velquin {

class CounterReporter : public benchmark::ConsoleReporter {
  public:
    CounterReporter(std::string function, std::string counter)
        : ConsoleReporter(isatty(fileno(stdout)) != 0 ? OO_ColorTabular : OO_Tabular),
          function_(std::move(function)),
          counter_(std::move(counter)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const auto value = run.counters.find(counter_);
            if (run.run_name.function_name == function_ && (single || median) &&
                value != run.counters.end()) {
                values_[std::stol(run.run_name.args)] = value->second.value;
            }
        }
    }

  protected:
    // The counter's value by the benchmark's argument.
    const std::map<long, double>& Values() const { return values_; }

  private:
    std::string function_;
    std::string counter_;
    std::map<long, double> values_;
};

// A benchmark program's main: runs the benchmarks the command line asks for,
// reported by `reporter`, which prints its summary as the runs end.
inline int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace velquin
