/*
 * Times a group of members round by round and reduces the samples to medians and spreads. Members
 * are added first, then Run fills each one's `us` and `place` by round index, and the figure and
 * ratio methods read those arrays. A sample of 0 stands for a failure: it keeps its slot, so that
 * rounds still line up between members, and is left out of the statistics.
 */
#include "bench/common/interleaved.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace bench {
namespace {

// Takes the time per iteration of the one run a sample makes, and prints nothing.
class SampleReporter : public benchmark::BenchmarkReporter {
 public:
  // Stays 0 when the run fails or the filter matches nothing, which the statistics read as a
  // missing sample.
  double microseconds = 0;
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      // The adjusted time is in the run's own unit, so the division turns it into seconds first:
      // 250 in microseconds / 1e6 * 1e6 is 250 again.
      microseconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
    }
  }
};

// Shared by all groups, as the library's registry is, so two groups cannot register the same name.
int nextId = 0;

}  // namespace

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  if (!(in >> one >> five >> fifteen)) return "unknown";
  return one + " " + five + " " + fifteen;
}

// Written as !(v > 0), the test also drops NaN, which would break the sort's ordering. From 8, 1,
// 0, 4, 3 the 0 goes, and 1, 3, 4, 8 give (3 + 4) / 2 = 3.5.
double Median(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return !(v > 0); }), values.end());
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Interleaved::Interleaved(std::string title, int rounds, double minSeconds)
    : title_(std::move(title)), rounds_(std::max(rounds, 5)), minSeconds_(minSeconds) {}

int Interleaved::Add(const std::string& label, std::function<void(benchmark::State&)> body) {
  Member m;
  m.label = label;
  m.id = "sample" + std::to_string(nextId++);
  // The registry keeps its own copy of `body`, so whatever that captures by reference must live
  // until the last Run. UseRealTime makes the minimum time count wall time, the clock the reporter
  // reads.
  benchmark::RegisterBenchmark(m.id.c_str(), [body](benchmark::State& state) { body(state); })
      ->MinTime(minSeconds_)
      ->Unit(benchmark::kMicrosecond)
      ->UseRealTime();
  members_.push_back(std::move(m));
  return static_cast<int>(members_.size()) - 1;
}

int Interleaved::AddOutside(const std::string& label, std::function<double()> microseconds) {
  Member m;
  m.label = label;
  m.outside = std::move(microseconds);
  members_.push_back(std::move(m));
  return static_cast<int>(members_.size()) - 1;
}

// An outside member supplies its own figure. The others are picked by a pattern whose ends are
// fixed, so that "sample1" does not also run "sample10".
double Interleaved::Sample(Member& member) {
  if (member.outside) return member.outside();
  SampleReporter reporter;
  // The library adds the run's settings to the name: "sample7/min_time:0.050/real_time".
  benchmark::RunSpecifiedBenchmarks(&reporter, "^" + member.id + "(/|$)");
  return reporter.microseconds;
}

void Interleaved::Run(bool quiet) {
  loadBefore_ = LoadAverage();
  const std::size_t n = members_.size();
  // Both arrays are refilled here, so a second Run replaces the earlier figures.
  for (Member& m : members_) {
    m.us.assign(static_cast<std::size_t>(rounds_), 0);
    m.place.assign(static_cast<std::size_t>(rounds_), 0);
  }
  for (int round = 0; round < rounds_; ++round) {
    // A, B, C, then B, C, A, ...: no member always runs first or right after another's caches.
    for (std::size_t k = 0; k < n; ++k) {
      // With three members, round 1 takes indices 1, 2, 0, so member 0 gets place 2.
      Member& m = members_[(k + static_cast<std::size_t>(round)) % n];
      m.place[static_cast<std::size_t>(round)] = static_cast<int>(k);
      m.us[static_cast<std::size_t>(round)] = Sample(m);
    }
    if (!quiet) {
      std::printf("  %s round %d/%d:", title_.c_str(), round + 1, rounds_);
      for (const Member& m : members_) std::printf(" %.1f", m.us[static_cast<std::size_t>(round)]);
      std::printf(" us  (load %s)\n", LoadAverage().c_str());
      std::fflush(stdout);
    }
  }
  loadAfter_ = LoadAverage();
}

Figure Interleaved::Of(int member) const {
  const std::vector<double>& us = members_[static_cast<std::size_t>(member)].us;
  Figure f;
  std::vector<double> good;
  // Filtered here although Median filters too: a 0 would otherwise become `low` and be counted as
  // a sample.
  for (double v : us) {
    if (v > 0) good.push_back(v);
  }
  if (good.empty()) return f;
  f.median = Median(good);
  f.low = *std::min_element(good.begin(), good.end());
  f.high = *std::max_element(good.begin(), good.end());
  f.samples = static_cast<int>(good.size());
  return f;
}

// Pairs the two members by round, so a round where either failed drops out: 10, 12, 0 over 5, 4, 6
// gives 2 and 3, and a median of 2.5.
Figure Interleaved::Ratio(int a, int b, int order) const {
  const Member& ma = members_[static_cast<std::size_t>(a)];
  const Member& mb = members_[static_cast<std::size_t>(b)];
  const std::vector<double>& x = ma.us;
  const std::vector<double>& y = mb.us;
  std::vector<double> ratios;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
    const bool aFirst = ma.place[i] < mb.place[i];
    // No two members share a place within a round, so for different members "not first" means
    // after.
    if ((order == 1 && !aFirst) || (order == 2 && aFirst)) continue;
    if (x[i] > 0 && y[i] > 0) ratios.push_back(x[i] / y[i]);
  }
  Figure f;
  if (ratios.empty()) return f;
  f.median = Median(ratios);
  f.low = *std::min_element(ratios.begin(), ratios.end());
  f.high = *std::max_element(ratios.begin(), ratios.end());
  f.samples = static_cast<int>(ratios.size());
  return f;
}

void Interleaved::PrintFigures() const {
  for (std::size_t i = 0; i < members_.size(); ++i) {
    const Figure f = Of(static_cast<int>(i));
    std::printf("  %-44s %10.2f us  [%.2f .. %.2f] over %d rounds\n", members_[i].label.c_str(), f.median, f.low,
                f.high, f.samples);
  }
}

bool Interleaved::PrintRatio(int a, int b, double target, bool lower) const {
  const Figure r = Ratio(a, b);
  char verdict[48] = "";
  bool met = true;
  // With no samples the median is 0, which would pass a "lower" target, so this case fails before
  // the comparison.
  if (target > 0 && r.samples == 0) {
    met = false;
    std::snprintf(verdict, sizeof verdict, "NOT MEASURED");
  } else if (target > 0) {
    met = lower ? r.median <= target : r.median >= target;
    std::snprintf(verdict, sizeof verdict, "%s %.2f %s", lower ? "<=" : ">=", target, met ? "met" : "MISSED");
  }
  std::printf("  %-40s / %-40s %7.3f  [%.3f .. %.3f]  %s\n", Label(a).c_str(), Label(b).c_str(), r.median, r.low,
              r.high, verdict);
  return met;
}

void Interleaved::PrintRatioByOrder(int a, int b) const {
  const Figure first = Ratio(a, b, 1), second = Ratio(a, b, 2);
  std::printf("  %s run first: %.3f [%.3f .. %.3f] over %d rounds; run second: %.3f [%.3f .. %.3f] over %d rounds\n",
              Label(a).c_str(), first.median, first.low, first.high, first.samples, second.median, second.low,
              second.high, second.samples);
}

int InitializeWithRounds(int argc, char** argv, int defaultRounds) {
  int rounds = defaultRounds;
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    // A trailing `--rounds` without a value is passed on to the library. Text that is not a number
    // reads as 0 and is raised to 5.
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(5, std::atoi(argv[++i]));
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  return rounds;
}

}  // namespace bench
