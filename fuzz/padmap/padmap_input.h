#pragma once
// What the pad-mapping fuzz target does with one input (also run by a test over the committed
// inputs): the input is a mapping file, each of its lines checked as the loader checks it.

#include <cstddef>
#include <cstdint>

namespace vantor::fuzz {

struct PadMappingCounts {
  int taken = 0, skipped = 0, refused = 0;
};

// Checks every line; aborts when a promise is broken (a refusal without its reason, a reason for
// a line that was taken or skipped, a taken line that does not start with a pad id and a name or
// that holds a NUL, or a verdict that changes when the same line is checked again).
PadMappingCounts RunPadMappingInput(const std::uint8_t* data, std::size_t size);

}  // namespace vantor::fuzz
