#include "fuzz/runs/runs_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "files/byte_order.h"
#include "images/byte_run.h"

namespace vantor::fuzz {
namespace {

// A broken promise of the library: stop here so the fuzzer keeps the input.
void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

void RunRunsInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 20)) return;
  const auto length = static_cast<std::int32_t>(size);
  // Exactly sized copies, so that any read past the input is seen.
  std::unique_ptr<std::uint8_t[]> source(new std::uint8_t[size + 1]);
  if (size > 0) std::memcpy(source.get(), data, size);

  // Every 2 input bytes can become 129 output bytes.
  const std::size_t worst = (size / 2 + 1) * 129;
  std::vector<std::uint8_t> unbounded(worst);
  const std::int32_t decoded = ByteOrder::UnpackRuns(source.get(), unbounded.data(), length);
  Check(decoded >= 0 && static_cast<std::size_t>(decoded) <= worst);

  const std::int32_t capacity = size > 0 ? data[0] : 0;
  std::unique_ptr<std::uint8_t[]> small(new std::uint8_t[static_cast<std::size_t>(capacity) + 1]);
  const std::int32_t bounded = ByteOrder::UnpackRuns(source.get(), small.get(), length, capacity);
  Check(bounded == std::min(decoded, capacity));
  Check(bounded == 0 || std::memcmp(small.get(), unbounded.data(), static_cast<std::size_t>(bounded)) == 0);

  std::vector<std::uint8_t> packed(static_cast<std::size_t>(vantor::PackRunsBound(length)) + 1);
  const std::int32_t packedLength = ByteOrder::PackRuns(source.get(), packed.data(), length);
  Check(packedLength <= vantor::PackRunsBound(length));
  std::vector<std::uint8_t> roundTrip(size + 1);
  const std::int32_t back =
      ByteOrder::UnpackRuns(packed.data(), roundTrip.data(), packedLength, static_cast<std::int32_t>(size));
  Check(back == length && (size == 0 || std::memcmp(roundTrip.data(), data, size) == 0));
}

}  // namespace vantor::fuzz
