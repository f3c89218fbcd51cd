#pragma once
// Makes the start-up stages observable: a driver that forwards to the simulated one but records,
// for every platform call, the engine's status at that moment, and can refuse the n-th call of a
// name (which the simulated driver's own failure rules, counted from the next call, cannot).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/windx.h"
#include "platform/driver/driver.h"

namespace vantor::test {

struct TracedCall {
  std::string call;
  std::int32_t status;  // the engine's status when the call was made
};

struct RefusalRule {
  std::string call;
  int skip;             // calls of this name let through first
  int times;            // calls refused after that (negative: all)
  std::int32_t result;
};

class StageTrace {
 public:
  // Wraps the driver active now (the simulated one); the wrapper stays active until the next
  // sim::Install().
  void Install() {
    Current() = this;
    inner_ = &platform::ActiveDriver();
    wrapped_ = *inner_;
    wrapped_.callFails = &StageTrace::CallFails;
    platform::SetDriver(&wrapped_);
  }

  void Refuse(std::string call, int skip, int times, std::int32_t result) {
    rules_.push_back(RefusalRule{std::move(call), skip, times, result});
  }

  const std::vector<TracedCall>& Calls() const { return calls_; }

  // The statuses the engine went through, each once, ending with the status it holds now.
  std::vector<std::int32_t> StatusSequence() const {
    std::vector<std::int32_t> sequence;
    for (const TracedCall& traced : calls_) {
      if (sequence.empty() || sequence.back() != traced.status) sequence.push_back(traced.status);
    }
    if (sequence.empty() || sequence.back() != Vantor.status) sequence.push_back(Vantor.status);
    return sequence;
  }

  // How many calls of this name were made.
  int Count(std::string_view call) const {
    int count = 0;
    for (const TracedCall& traced : calls_) count += traced.call == call ? 1 : 0;
    return count;
  }

 private:
  static StageTrace*& Current() {
    static StageTrace* current = nullptr;
    return current;
  }

  static bool CallFails(std::string_view call, std::int32_t& result) {
    StageTrace& self = *Current();
    self.calls_.push_back(TracedCall{std::string(call), Vantor.status});
    for (RefusalRule& rule : self.rules_) {
      if (rule.call != call) continue;
      if (rule.skip > 0) {
        --rule.skip;
        break;
      }
      if (rule.times == 0) break;
      if (rule.times > 0) --rule.times;
      result = rule.result;
      return true;
    }
    return self.inner_->callFails(call, result);
  }

  const platform::Driver* inner_ = nullptr;
  platform::Driver wrapped_{};
  std::vector<TracedCall> calls_;
  std::vector<RefusalRule> rules_;
};

}  // namespace vantor::test
