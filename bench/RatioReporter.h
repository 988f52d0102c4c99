#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console report, then how many times its floor each measured run takes. With repetitions
// the medians are compared.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Ratio {
        std::string measured;
        std::string floor;
        // What the ratio is held against, printed after it: "at most 2", say.
        std::string aim;
    };

    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& ratio : ratios_) {
            if (!seconds_.contains(ratio.measured) || !seconds_.contains(ratio.floor) ||
                seconds_[ratio.floor] <= 0)
                continue;
            const std::string aim = ratio.aim.empty() ? "" : " (aim: " + ratio.aim + ")";
            std::printf("%s / %s: %.2f%s\n", ratio.measured.c_str(), ratio.floor.c_str(),
                        seconds_[ratio.measured] / seconds_[ratio.floor], aim.c_str());
        }
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> seconds_;
};
