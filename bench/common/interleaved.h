#pragma once
// Comparisons measured honestly on a shared machine: every member of a group (ours, the peers,
// the limit) is sampled once in each round, in an order that turns from round to round, so a
// busy spell of the machine falls on all of them alike. The figures are medians over the rounds;
// each ratio is the median of the ratios taken within one round, printed with its spread and
// the load average, and nothing is compared with a figure from another run.
//
// A member is either a Google Benchmark function (one sample is one run of it, its iterations
// chosen by the library for the minimum time) or an outside measurement that returns its own
// figure (a child process running the game, say).

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// The machine's load average over 1, 5 and 15 minutes, as /proc/loadavg gives it.
std::string LoadAverage();

// Takes `--rounds N` (at least 5; `defaultRounds` without it) out of the command line, hands the
// rest to Google Benchmark, and returns the rounds.
int InitializeWithRounds(int argc, char** argv, int defaultRounds);

struct Figure {
  double median = 0, low = 0, high = 0;  // over the rounds; 0 when nothing was measured
  int samples = 0;
};

class Interleaved {
 public:
  // `rounds` of at least 5; `minSeconds` is each Google Benchmark sample's minimum time.
  Interleaved(std::string title, int rounds, double minSeconds);

  // Both return the member's index in the group.
  int Add(const std::string& label, std::function<void(benchmark::State&)> body);
  int AddOutside(const std::string& label, std::function<double()> microseconds);

  // All rounds; prints one line per round unless `quiet`.
  void Run(bool quiet = false);

  Figure Of(int member) const;
  // The ratio a / b within each round: its median, lowest and highest. With `order` 1, only the
  // rounds in which a ran before b; with 2, only those in which it ran after.
  Figure Ratio(int a, int b, int order = 0) const;
  const std::string& Label(int member) const { return members_[static_cast<std::size_t>(member)].label; }
  int Rounds() const { return rounds_; }
  const std::string& Title() const { return title_; }
  // The load average when the first round started and when the last one ended.
  const std::string& LoadBefore() const { return loadBefore_; }
  const std::string& LoadAfter() const { return loadAfter_; }

  // "label  median us [low .. high]" for each member.
  void PrintFigures() const;
  // One line: "a / b: median [low .. high]" with an optional target (0: none, just the figure),
  // "lower" meaning the ratio must stay at or below it. Returns whether the target holds.
  bool PrintRatio(int a, int b, double target = 0, bool lower = true) const;
  // The same ratio for the rounds in which a ran first and for those in which b did.
  void PrintRatioByOrder(int a, int b) const;

 private:
  struct Member {
    std::string label;
    std::string id;  // the Google Benchmark name, or empty for an outside measurement
    std::function<double()> outside;
    std::vector<double> us;  // one figure per round, 0 when the sample failed
    std::vector<int> place;  // its place in each round's order
  };
  double Sample(Member& member);

  std::string title_;
  int rounds_;
  double minSeconds_;
  std::vector<Member> members_;
  std::string loadBefore_, loadAfter_;
};

double Median(std::vector<double> values);

}  // namespace bench
