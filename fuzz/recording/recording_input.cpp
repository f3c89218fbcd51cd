#include "fuzz/recording/recording_input.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "platform/session/recording_format.h"

namespace vantor::fuzz {
namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

void RunRecordingInput(const std::uint8_t* data, std::size_t size) {
  using namespace vantor::platform::session;
  if (size > (1u << 22)) return;
  // An exactly sized copy, so that any read past the input is seen.
  std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(bytes.get(), data, size);
  Recording recording;
  std::string error;
  if (!Decode(std::span<const std::uint8_t>(bytes.get(), size), recording, error)) {
    Check(!error.empty());
    return;
  }
  Check(error.empty());
  // Every item takes at least a byte of the file: nothing was made up from a count.
  std::size_t items = 0;
  for (const Frame& frame : recording.frames) items += 1 + frame.events.size() + frame.clock.size() + frame.hashes.size();
  Check(items <= size);
  Recording again;
  Check(Decode(Encode(recording), again, error));
  Check(again.frames == recording.frames);
  Check(again.header.width == recording.header.width && again.header.height == recording.header.height);
}

}  // namespace vantor::fuzz
