// Moves the start of every frame from FRAME (counted from 1) on by NANOSECONDS, and writes the
// recording again, checksum and all: a recording whose clock jumps, for the session cases.
//   recording_edit IN OUT FRAME NANOSECONDS
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/session/recording_format.h"

int main(int argc, char** argv) {
  namespace session = vantor::platform::session;
  if (argc != 5) {
    std::fprintf(stderr, "usage: recording_edit IN OUT FRAME NANOSECONDS\n");
    return 2;
  }
  session::Recording recording;
  std::string error;
  if (!session::ReadFile(argv[1], recording, error)) {
    std::fprintf(stderr, "recording_edit: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::size_t from = std::strtoull(argv[3], nullptr, 10);
  const long long shift = std::strtoll(argv[4], nullptr, 10);
  if (from < 1 || from > recording.frames.size()) {
    std::fprintf(stderr, "recording_edit: the recording has %zu frames\n", recording.frames.size());
    return 1;
  }
  for (std::size_t i = from - 1; i < recording.frames.size(); ++i) recording.frames[i].startNanoseconds += shift;
  const std::vector<std::uint8_t> bytes = session::Encode(recording);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "recording_edit: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
