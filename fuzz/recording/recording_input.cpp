#include "fuzz/recording/recording_input.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include "platform/session/checksum.h"
#include "platform/session/recording_format.h"

namespace vantor::fuzz {
namespace {

using namespace vantor::platform::session;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The strict reader: a refused input says why; an accepted one encodes and reads back the same.
bool DecodeWhole(std::span<const std::uint8_t> bytes, Recording& recording) {
  std::string error;
  if (!Decode(bytes, recording, error)) {
    Check(!error.empty());
    return false;
  }
  Check(error.empty());
  // Every item takes at least a byte of the file: nothing was made up from a count.
  std::size_t items = 0;
  for (const Frame& frame : recording.frames) items += 1 + frame.events.size() + frame.clock.size() + frame.hashes.size();
  Check(items <= bytes.size());
  Recording again;
  Check(Decode(Encode(recording), again, error));
  Check(again.frames == recording.frames);
  Check(again.header.width == recording.header.width && again.header.height == recording.header.height);
  return true;
}

// The replay's way through the same bytes: frame by frame, a cut file read to its last whole
// frame, and every frame's clock checked.
void ReadAsReplayed(std::span<const std::uint8_t> bytes, bool decoded, const Recording& whole) {
  FrameReader reader;
  std::string error;
  if (!reader.Start(bytes, true, error)) {
    Check(!decoded && !error.empty());
    return;
  }
  Frame frame;
  ClockState clock;
  std::size_t read = 0;
  while (reader.Next(frame, error)) {
    // A file the strict reader accepts gives the same frames in order.
    if (decoded) Check(read < whole.frames.size() && frame == whole.frames[read]);
    ++read;
    std::string clockError;
    if (!CheckClock(frame, read, clock, clockError)) Check(!clockError.empty());
  }
  Check(read == reader.FramesRead());
  Check(reader.Offset() <= bytes.size());
  if (decoded) Check(reader.Ended() && read == whole.frames.size());
  if (reader.Cut()) Check(error.empty() && !decoded);
  if (!reader.Ended() && !reader.Cut()) Check(!error.empty() && !decoded);
}

}  // namespace

void RunRecordingInput(const std::uint8_t* data, std::size_t size) {
  if (size > (1u << 22)) return;
  // An exactly sized copy, so that any read past the input is seen.
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size > 0 ? size : 1]);
  if (size > 0) std::memcpy(copy.get(), data, size);
  const std::span<const std::uint8_t> bytes(copy.get(), size);
  Recording recording;
  const bool decoded = DecodeWhole(bytes, recording);
  ReadAsReplayed(bytes, decoded, recording);
}

void SealRecording(std::uint8_t* data, std::size_t size) {
  if (size < kHeaderSize + 9 || data[size - 9] != 'E') return;
  const std::uint32_t crc = Crc32(0, data, size - 4);
  for (std::size_t i = 0; i < 4; ++i) data[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

}  // namespace vantor::fuzz
