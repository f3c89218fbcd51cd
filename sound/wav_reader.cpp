// The WAV reader: a RIFF WAVE file with its format chunk first, then any chunks, among them the
// sample data.
//
// Every size in the file is checked against what the file can still hold before anything is
// allocated or read: a data chunk that claims more than is left gets what is left, in whole
// frames. Chunks the reader does not know are passed over by their size and the pad byte that
// follows an odd-sized chunk, so a chunk of any size before the data (an INFO list, say) keeps
// the walk in step. Formats the engine cannot play are refused before any data is read.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "base/debugger_internal.h"
#include "base/fatal.h"
#include "base/regular_file_internal.h"
#include "files/byte_order.h"
#include "files/file.h"
#include "platform/api/window_system.h"
#include "sound/soundx.h"

namespace {

// Frames are read in pieces of about this many bytes, so a failing read loses no more than one
// piece before the frame-by-frame fallback takes over.
constexpr std::int64_t kReadPiece = 64 * 1024;

struct ChunkWalk {
  File& file;
  std::int64_t fileSize;

  std::int64_t Position() { return file.Tell(); }
  // Moves to `position`; false when that lies past the end of the file.
  bool MoveTo(std::int64_t position) {
    if (position > fileSize) return false;
    return file.Seek(static_cast<std::int32_t>(position)) == 0;
  }
};

std::int64_t FileSize(File& file) {
  const std::int32_t here = file.Tell();
  file.Seek(-2);
  const std::int32_t size = file.Tell();
  file.Seek(here);
  return std::max<std::int32_t>(size, 0);
}

// Reads `frames` frames of `frameBytes` into `block`. What cannot be read is left silent.
void ReadFrames(File& file, std::uint8_t* block, std::int64_t frames, std::int64_t frameBytes, std::uint8_t silence) {
  const std::int64_t piece = std::max<std::int64_t>(kReadPiece / frameBytes, 1);
  std::int64_t done = 0;
  while (done < frames) {
    const std::int64_t count = std::min(piece, frames - done);
    const std::int32_t pieceStart = file.Tell();
    if (file.Read(static_cast<std::int32_t>(count * frameBytes), block + done * frameBytes) == FILE_OK) {
      done += count;
      continue;
    }
    // A short piece: keep the whole frames that are there, one at a time.
    file.Seek(pieceStart);
    while (done < frames &&
           file.Read(static_cast<std::int32_t>(frameBytes), block + done * frameBytes) == FILE_OK) {
      ++done;
    }
    std::memset(block + done * frameBytes, silence, static_cast<std::size_t>((frames - done) * frameBytes));
    return;
  }
}

// The file being loaded, for the debug log's line when it is refused.
const char* loadingName = "";

void LogRefusal(const char* reason) { vantor::detail::LogFileRefusal("SoundX::LoadWav", loadingName, reason); }

}  // namespace

bool SoundX::CheckTag(File& file, ByteOrder& /*order*/, const char* tag) {
  char read[4] = {0, 0, 0, 0};
  if (file.Read(4, read) != FILE_OK) return false;
  return std::strncmp(read, tag, 4) == 0;
}

void SoundX::ReadChunkLong(File& file, ByteOrder& order, std::int32_t* result) {
  std::int32_t raw = 0;
  file.ReadLong(&raw);
  *result = order.ReadL(raw);
}

void SoundX::FormatInvalid() {
  MessageBoxA(nullptr,
              ".WAV Format Invalid: \n\nInvalid WAV Format. Not all types of WAV files are supported. Try saving "
              "your WAV file with a different program, or with 'extra wav information' turned off.",
              "Vantor Error", MB_OK);
  vantor::detail::FatalExit(-1);
}

bool SoundX::LoadWav(const char* name) {
  File file;
  ByteOrder order;
  order.SetOrder(ORDER_LBF);
  loadingName = name;
  // A folder, a FIFO or a device is no sound: looked at without opening it (a FIFO would block the
  // open), it is refused as a file that cannot be had.
  const char* notAFile = vantor::detail::NotARegularFile(name);
  if (notAFile != nullptr || file.Open(name, FILE_READ | FILE_RANDOM) == FILE_NOTFOUND) {
    LogRefusal(notAFile != nullptr ? (std::string("cannot be opened: ") + notAFile + ".").c_str()
                                   : "cannot be opened: the file does not exist.");
    const std::string text = std::string(".WAV File Not Found: ") + name +
                             "\n\nMake sure paths and names of WAV files are correct. If you started the game "
                             "outside of Visual C++, make sure the executable is in the correct location to find "
                             "sounds.";
    MessageBoxA(nullptr, text.c_str(), "Vantor Error", MB_OK);
    vantor::detail::FatalExit(-1);
  }
  ChunkWalk walk{file, FileSize(file)};

  std::int32_t size = 0;
  if (!CheckTag(file, order, "RIFF")) {
    LogRefusal("refused: it does not begin with RIFF.");
    FormatInvalid();
  }
  ReadChunkLong(file, order, &size);
  if (!CheckTag(file, order, "WAVE")) {
    LogRefusal("refused: it is not a RIFF WAVE file.");
    FormatInvalid();
  }
  if (!CheckTag(file, order, "fmt ")) {
    LogRefusal("refused: its format chunk does not come first.");
    FormatInvalid();
  }
  std::int32_t formatSize = 0;
  ReadChunkLong(file, order, &formatSize);
  // PCM's format takes 16 bytes; a shorter chunk would have the bytes after it read as format.
  if (formatSize < 16) {
    LogRefusal(("refused: its format chunk holds " + std::to_string(formatSize) +
                " bytes, fewer than the 16 of a PCM format.").c_str());
    FormatInvalid();
  }

  std::int16_t raw16 = 0;
  std::int32_t raw32 = 0;
  file.ReadShort(&raw16);
  if (order.ReadS(raw16) != 1) {
    LogRefusal("refused: its samples are not PCM.");
    file.Close();
    return false;
  }
  file.ReadShort(&raw16);
  const auto newChannels = static_cast<std::uint16_t>(order.ReadS(raw16));
  file.ReadLong(&raw32);
  const auto newRate = static_cast<std::uint32_t>(order.ReadL(raw32));
  file.ReadLong(&raw32);  // average bytes per second: not used
  file.ReadShort(&raw16);  // block alignment: not used
  file.ReadShort(&raw16);
  const auto newBits = static_cast<std::uint16_t>(order.ReadS(raw16));
  // Only what the engine can play: 8-bit unsigned or 16-bit signed samples, at least one
  // channel, a rate above 0. Anything else would give frames of 0 bytes or of the wrong size.
  if ((newBits != 8 && newBits != 16) || newChannels == 0 || newRate == 0) {
    LogRefusal("refused: only 8- or 16-bit samples, at least one channel and a rate above 0 can be played.");
    file.Close();
    return false;
  }
  channels = newChannels;
  rate = newRate;
  bits = newBits;
  const std::int64_t frameBytes = static_cast<std::int64_t>(bits / 8) * channels;
  if (formatSize > 16 && !walk.MoveTo(walk.Position() + (formatSize - 16))) walk.MoveTo(walk.fileSize);

  bool dataMet = false;
  while (!file.Eof()) {
    char id[4];
    if (file.Read(4, id) != FILE_OK) break;
    std::int32_t claimed32 = 0;
    if (std::strncmp(id, "data", 4) == 0) {
      ReadChunkLong(file, order, &claimed32);
    } else {
      std::int32_t raw = 0;
      if (file.ReadLong(&raw) != FILE_OK) break;
      claimed32 = order.ReadL(raw);
    }
    // Sizes are unsigned in the file; streaming writers leave 0xFFFFFFFF.
    const std::int64_t claimed = static_cast<std::uint32_t>(claimed32);
    const std::int64_t start = walk.Position();
    if (std::strncmp(id, "data", 4) == 0) {
      const std::int64_t present = std::min(claimed, std::max<std::int64_t>(walk.fileSize - start, 0));
      const std::int64_t frames = present / frameBytes;
      const std::int64_t blockBytes = frames * frameBytes;
      std::uint8_t* block = nullptr;
      if (blockBytes > 0) {
        block = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(blockBytes)];
        if (block == nullptr) {
          LogRefusal("refused: no memory for the samples.");
          FormatInvalid();
        }
        ReadFrames(file, block, frames, frameBytes, bits == 8 ? 0x80 : 0);
      }
      dataMet = true;
      delete[] data;
      data = block;
      bytes = static_cast<std::int32_t>(blockBytes);
      samples = static_cast<std::int32_t>(frames);
      length = static_cast<float>(static_cast<double>(samples) / rate);
    }
    // Every chunk, the data too, is passed over by its size and its pad byte.
    if (!walk.MoveTo(start + claimed + (claimed & 1))) break;
  }

  if (!dataMet) {
    // The samples kept from before are counted in frames of the format just read, so that no
    // one reads past them in frames of another size.
    samples = static_cast<std::int32_t>(std::max(bytes, 0) / frameBytes);
    bytes = static_cast<std::int32_t>(samples * frameBytes);
    length = static_cast<float>(static_cast<double>(samples) / rate);
  }
  reload = true;
  file.Close();
  return true;
}
