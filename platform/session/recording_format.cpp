// The recording file's reader and writer (the layout is in recording_format.h).
//
// Every read goes through one bounded cursor that fails past the end; every count is checked
// against the bytes left before anything is reserved for it, so a damaged count cannot make the
// reader allocate more than the file could hold.
#include "platform/session/recording_format.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "base/file_names_internal.h"
#include "base/regular_file_internal.h"
#include "platform/session/checksum.h"

namespace vantor::platform::session {
namespace {

// Turns a recording into bytes and back, one frame at a time, with the same per-frame routines
// behind the streaming and the whole-file entry points. Writer and Encode share EncodeHeader,
// EncodeFrame and EncodeEnd; FrameReader and Decode share DecodeHeader and DecodeFrame. Frame
// starts and clock readings are stored as differences, so both sides carry a previous start and a
// previous reading from 0 through the frames, and frames must be handled in order. A running
// CRC-32 follows the bytes in file order and closes the recording. Writer calls go Open,
// WriteHeader and WriteFrame, then Finish; a reader calls Start, then Next until it returns false.
constexpr std::uint8_t kFrameTag = 'F';
constexpr std::uint8_t kEndTag = 'E';

// Low byte first, by shifts, so the result does not depend on the machine's byte order: 0x0102 in
// 2 bytes gives 02 01. Bits above the given count are dropped.
void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void PutVarint(std::vector<std::uint8_t>& out, std::uint64_t value) {
  // The top bit of a byte says that more follow. 300 gives AC 02: its low seven bits 2C with the
  // top bit set, then 300 >> 7 = 2. Zero skips the loop and still takes one byte.
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
}

std::uint64_t ZigZag(std::int64_t value) {
  // Shifting right by 63 gives all ones for a negative value and 0 otherwise, so the XOR flips the
  // doubled value only when negative: -2 doubles to -4, which flips to 3. Small steps either way
  // stay short as varints.
  return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t UnZigZag(std::uint64_t value) {
  // The low bit carries the sign: 3 splits into 1 and a mask of -1, and 1 ^ -1 is -2 again.
  return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

// Differences wrap around rather than overflow: any two readings encode.
std::int64_t Difference(std::int64_t now, std::int64_t before) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(before));
}
// The inverse of Difference: it wraps the same way, so even a pair of readings whose difference
// overflowed decodes to the exact original.
std::int64_t Advance(std::int64_t before, std::int64_t difference) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(before) + static_cast<std::uint64_t>(difference));
}

// Both previous values are read and moved on here, so the caller must pass the same two variables
// for each frame of a recording, starting at 0. The clock chain runs across frames: a frame's
// first reading is relative to the last reading of an earlier one.
void EncodeFrame(const Frame& frame, std::int64_t& previousStart, std::int64_t& previousClock,
                 std::vector<std::uint8_t>& out) {
  out.push_back(kFrameTag);
  PutVarint(out, ZigZag(Difference(frame.startNanoseconds, previousStart)));
  previousStart = frame.startNanoseconds;
  PutVarint(out, frame.events.size());
  for (const Event& event : frame.events) {
    out.push_back(static_cast<std::uint8_t>(event.kind));
    PutVarint(out, event.window);
    PutVarint(out, event.message);
    PutVarint(out, event.wParam);
    PutVarint(out, ZigZag(event.lParam));
  }
  PutVarint(out, frame.clock.size());
  for (std::int64_t reading : frame.clock) {
    PutVarint(out, ZigZag(Difference(reading, previousClock)));
    previousClock = reading;
  }
  PutVarint(out, frame.hashes.size());
  // Fixed width, since a varint would need up to ten bytes for a 64-bit hash. DecodeFrame relies
  // on the 8 when it bounds the count.
  for (std::uint64_t hash : frame.hashes) PutLe(out, hash, 8);
}

void EncodeEnd(std::uint32_t frames, std::uint32_t crcBefore, std::vector<std::uint8_t>& out) {
  // `out` may already hold the whole recording, as in Encode, or nothing else, as in Finish.
  // `crcBefore` must cover everything ahead of the end record; from `start` on, the tag and the
  // frame count are added to it.
  const std::size_t start = out.size();
  out.push_back(kEndTag);
  PutLe(out, frames, 4);
  const std::uint32_t crc = Crc32(crcBefore, out.data() + start, out.size() - start);
  PutLe(out, crc, 4);
}

// A bounded reader over the file's bytes: every read past the end fails and sets `cut`.
class Cursor {
 public:
  explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Offset() const { return offset_; }
  // The position is not checked. Left() subtracts unsigned numbers, so an offset past the end
  // would wrap to a huge count; callers pass offsets taken from a cursor over the same bytes.
  void Seek(std::size_t offset) { offset_ = offset; }
  std::size_t Left() const { return bytes_.size() - offset_; }
  bool AtEnd() const { return offset_ == bytes_.size(); }

  bool Byte(std::uint8_t& value) {
    if (Left() < 1) return Cut();
    value = bytes_[offset_++];
    return true;
  }
  bool Le(std::uint64_t& value, int count) {
    // Checked before anything is consumed: a short read leaves both `value` and the position as
    // they were. `count` is at most 8, the width of `value`.
    if (Left() < static_cast<std::size_t>(count)) return Cut();
    value = 0;
    for (int i = 0; i < count; ++i) value |= static_cast<std::uint64_t>(bytes_[offset_ + i]) << (8 * i);
    offset_ += static_cast<std::size_t>(count);
    return true;
  }
  // False with `overlong` set for a varint of more than 10 bytes or one past 64 bits.
  bool Varint(std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
      std::uint8_t byte = 0;
      if (!Byte(byte)) return false;
      // The tenth byte starts at bit 63, so only its lowest bit still fits in 64 bits. If its top
      // bit asks for an eleventh byte, the loop ends and the number is refused below.
      if (shift == 63 && (byte & 0x7E) != 0) return Overlong();
      value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return Overlong();
  }
  bool Zigzag(std::int64_t& value) {
    std::uint64_t raw = 0;
    if (!Varint(raw)) return false;
    value = UnZigZag(raw);
    return true;
  }

  // Once set, `cut` and `overlong` stay set for the cursor's life; the callers give up on a cursor
  // at its first failed read.
  bool cut = false;
  bool overlong = false;
  bool tooMany = false;  // a count larger than the bytes left could hold

 private:
  bool Cut() {
    cut = true;
    return false;
  }
  bool Overlong() {
    overlong = true;
    return false;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t offset_ = 0;
};

std::string At(std::size_t offset) { return " at byte " + std::to_string(offset); }

// The reason a read of frame `number` stopped.
std::string FrameFault(const Cursor& cursor, std::size_t number, const char* what) {
  // A cut is named first and without `what`, because running out of bytes says nothing about the
  // item being read.
  if (cursor.cut) return "the recording is cut short in frame " + std::to_string(number);
  if (cursor.overlong) return "the recording is damaged" + At(cursor.Offset()) + " (a number too long) in frame " +
                              std::to_string(number);
  if (cursor.tooMany) return "the recording is cut short or damaged in frame " + std::to_string(number) + " (" + what +
                             ")";
  return "the recording is damaged" + At(cursor.Offset()) + " (" + what + ") in frame " + std::to_string(number);
}

// A count of items that take at least one byte each cannot exceed the bytes left.
bool ReadCount(Cursor& cursor, std::uint64_t& count, std::size_t bytesPerItem) {
  if (!cursor.Varint(count)) return false;
  // Dividing the bytes left, rather than multiplying the count, keeps a huge count from
  // overflowing. With 12 bytes left and 5 per item, 2 items pass and 3 are refused.
  cursor.tooMany = count > cursor.Left() / bytesPerItem;
  return !cursor.tooMany;
}

// Fills `frame` as it goes, so after a failure it may hold part of a record and must not be used.
// Each element of the resized vectors is overwritten, which lets a caller pass the same frame
// again.
bool DecodeFrame(Cursor& cursor, std::size_t number, std::int64_t& previousStart, std::int64_t& previousClock,
                 Frame& frame, std::string& error) {
  std::int64_t startDifference = 0;
  if (!cursor.Zigzag(startDifference)) {
    error = FrameFault(cursor, number, "frame start");
    return false;
  }
  frame.startNanoseconds = previousStart = Advance(previousStart, startDifference);

  std::uint64_t count = 0;
  // An event takes at least 5 bytes: its kind and four numbers of one byte or more.
  if (!ReadCount(cursor, count, 5)) {
    error = FrameFault(cursor, number, "it counts more events than the file holds");
    return false;
  }
  frame.events.resize(count);
  for (Event& event : frame.events) {
    std::uint8_t kind = 0;
    std::uint64_t message = 0;
    if (!cursor.Byte(kind) || !cursor.Varint(event.window) || !cursor.Varint(message) ||
        !cursor.Varint(event.wParam) || !cursor.Zigzag(event.lParam)) {
      error = FrameFault(cursor, number, "event");
      return false;
    }
    // Checked before the casts below, which would otherwise make an enumerator that does not exist
    // or silently drop the high half of the message number.
    if (kind > static_cast<std::uint8_t>(EventKind::kMove) || message > 0xFFFFFFFFu) {
      error = FrameFault(cursor, number, "an event of an unknown kind");
      return false;
    }
    event.kind = static_cast<EventKind>(kind);
    event.message = static_cast<std::uint32_t>(message);
  }

  if (!ReadCount(cursor, count, 1)) {
    error = FrameFault(cursor, number, "it counts more clock readings than the file holds");
    return false;
  }
  frame.clock.resize(count);
  for (std::int64_t& reading : frame.clock) {
    std::int64_t difference = 0;
    if (!cursor.Zigzag(difference)) {
      error = FrameFault(cursor, number, "clock reading");
      return false;
    }
    reading = previousClock = Advance(previousClock, difference);
  }

  if (!ReadCount(cursor, count, 8)) {
    error = FrameFault(cursor, number, "it counts more frame hashes than the file holds");
    return false;
  }
  frame.hashes.resize(count);
  for (std::uint64_t& hash : frame.hashes) {
    if (!cursor.Le(hash, 8)) {
      error = FrameFault(cursor, number, "frame hash");
      return false;
    }
  }
  return true;
}

bool DecodeHeader(Cursor& cursor, Header& header, std::string& error) {
  std::uint64_t magic[8] = {};
  for (std::uint64_t& byte : magic) {
    if (!cursor.Le(byte, 1)) break;
  }
  for (std::size_t i = 0; i < 8; ++i) {
    // The loop above stops at the first missing byte, so a file shorter than the signature is
    // reported as not being a recording rather than as cut short.
    if (cursor.cut || magic[i] != kMagic[i]) {
      error = "not a recording (it does not begin with a recording's signature)";
      return false;
    }
  }
  std::uint64_t version = 0, reserved = 0;
  if (!cursor.Le(version, 2) || !cursor.Le(reserved, 2)) {
    error = "the recording is cut short in its header";
    return false;
  }
  // The version is settled before the later fields are read, as their layout belongs to this
  // version.
  if (version != kFormatVersion) {
    error = "the recording is in format version " + std::to_string(version) + "; this library reads version " +
            std::to_string(kFormatVersion);
    return false;
  }
  std::string libraryVersion;
  for (std::size_t i = 0; i < kVersionFieldSize; ++i) {
    std::uint64_t c = 0;
    if (!cursor.Le(c, 1)) {
      error = "the recording is cut short in its header";
      return false;
    }
    // The size equals `i` only while no zero has been met, so the text ends at the first zero:
    // "0.1.0" stops at 5 characters, and bytes after that zero are ignored.
    if (c != 0 && libraryVersion.size() == i) libraryVersion.push_back(static_cast<char>(c));
  }
  std::uint64_t width = 0, height = 0, red = 0, green = 0, blue = 0;
  if (!cursor.Le(width, 4) || !cursor.Le(height, 4) || !cursor.Le(red, 4) || !cursor.Le(green, 4) ||
      !cursor.Le(blue, 4)) {
    error = "the recording is cut short in its header";
    return false;
  }
  // The header is filled only after every field has been read, so a refused one leaves it
  // untouched.
  header.libraryVersion = libraryVersion;
  header.width = static_cast<std::int32_t>(static_cast<std::uint32_t>(width));
  header.height = static_cast<std::int32_t>(static_cast<std::uint32_t>(height));
  header.redMask = static_cast<std::uint32_t>(red);
  header.greenMask = static_cast<std::uint32_t>(green);
  header.blueMask = static_cast<std::uint32_t>(blue);
  return true;
}

}  // namespace

void EncodeHeader(const Header& header, std::vector<std::uint8_t>& out) {
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  PutLe(out, kFormatVersion, 2);
  PutLe(out, 0, 2);
  for (std::size_t i = 0; i < kVersionFieldSize; ++i) {
    // The last byte of the field is zero whatever the text, so a version longer than 15 characters
    // is cut to 15.
    const bool inside = i + 1 < kVersionFieldSize && i < header.libraryVersion.size();
    out.push_back(inside ? static_cast<std::uint8_t>(header.libraryVersion[i]) : 0);
  }
  PutLe(out, static_cast<std::uint32_t>(header.width), 4);
  PutLe(out, static_cast<std::uint32_t>(header.height), 4);
  PutLe(out, header.redMask, 4);
  PutLe(out, header.greenMask, 4);
  PutLe(out, header.blueMask, 4);
}

// Without Finish the partial file stays where it is, with no end record; FrameReader can still
// read its whole frames when told to accept a cut.
Writer::~Writer() {
  if (descriptor_ >= 0) close(descriptor_);
}

void Writer::Fail(const char* what) {
  // Only the first failure is kept, as later ones tend to follow from it. errno is read here, so
  // call this directly after the call that failed.
  if (!failed_) error_ = std::string(what) + " " + partial_ + ": " + std::strerror(errno);
  failed_ = true;
}

bool Writer::Open(const std::string& path) {
  target_ = detail::WriteTarget(path);
  partial_ = detail::NameBeside(target_, ".part");
  // The partial file is this recording's own: one a killed run left is started anew.
  descriptor_ = open(partial_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor_ < 0) {
    error_ = "cannot make " + partial_ + ": " + std::strerror(errno);
    failed_ = true;
    return false;
  }
  return true;
}

void Writer::Put(const std::vector<std::uint8_t>& bytes) {
  crc_ = Crc32(crc_, bytes.data(), bytes.size());
  // After a failure further bytes are dropped, so no later frame lands behind a gap in the file.
  if (descriptor_ < 0 || failed_) return;
  // Straight to the system, with no buffer of our own: a process killed after this call has
  // left the bytes in the file.
  if (!detail::WriteAll(descriptor_, bytes.data(), bytes.size())) Fail("cannot write");
}

void Writer::WriteHeader(const Header& header) {
  if (headerWritten_) return;
  scratch_.clear();
  EncodeHeader(header, scratch_);
  Put(scratch_);
  headerWritten_ = true;
  // The waiting frames go out after the header, and only now enter the checksum, which must follow
  // file order. Their differences were fixed when they were encoded, so they are copied as they
  // are.
  if (!pending_.empty()) Put(pending_);
  pending_.clear();
  pending_.shrink_to_fit();
}

void Writer::WriteFrame(const Frame& frame) {
  scratch_.clear();
  EncodeFrame(frame, previousStart_, previousClock_, scratch_);
  // Waiting frames are counted too, since the end record's count must match all the frames in the
  // file.
  ++frames_;
  if (headerWritten_) Put(scratch_);
  else pending_.insert(pending_.end(), scratch_.begin(), scratch_.end());
}

bool Writer::Finish() {
  if (descriptor_ < 0) return false;
  // A default header, all zeros and an empty version, keeps the layout whole and releases any
  // waiting frames. It must come before EncodeEnd, which takes the checksum so far.
  if (!headerWritten_) WriteHeader(Header{});
  scratch_.clear();
  EncodeEnd(frames_, crc_, scratch_);
  // The checksum field covers what came before it, not itself: Put would fold it in too, which
  // is harmless, as nothing follows.
  Put(scratch_);
  // Flushed before the rename: otherwise a power loss could leave the target's name on a file
  // whose contents never reached the disk.
  if (!failed_ && fsync(descriptor_) != 0) Fail("cannot flush");
  if (close(descriptor_) != 0) Fail("cannot close");
  // Keeps the destructor from closing the descriptor again, and makes a second Finish return
  // false.
  descriptor_ = -1;
  if (failed_) return false;
  if (std::rename(partial_.c_str(), target_.c_str()) != 0) {
    error_ = "cannot rename " + partial_ + " to " + target_ + ": " + std::strerror(errno);
    failed_ = true;
    return false;
  }
  return true;
}

std::vector<std::uint8_t> Encode(const Recording& recording) {
  std::vector<std::uint8_t> out;
  EncodeHeader(recording.header, out);
  std::int64_t previousStart = 0, previousClock = 0;
  for (const Frame& frame : recording.frames) EncodeFrame(frame, previousStart, previousClock, out);
  // The checksum over the finished buffer equals the one Writer builds piece by piece, because
  // Crc32 continues from its previous result.
  EncodeEnd(static_cast<std::uint32_t>(recording.frames.size()), Crc32(0, out.data(), out.size()), out);
  return out;
}

bool FrameReader::Start(std::span<const std::uint8_t> bytes, bool acceptCut, std::string& error) {
  *this = FrameReader{};
  // Only a view is kept; the bytes are not copied.
  bytes_ = bytes;
  acceptCut_ = acceptCut;
  Cursor cursor(bytes_);
  if (!DecodeHeader(cursor, header_, error)) {
    failed_ = true;
    return false;
  }
  offset_ = cursor.Offset();
  return true;
}

bool FrameReader::Next(Frame& frame, std::string& error) {
  // Once the reader has stopped, for whatever reason, further calls return false and leave `error`
  // alone.
  if (failed_ || ended_ || cut_) return false;
  Cursor cursor(bytes_);
  cursor.Seek(offset_);
  const std::size_t number = frames_ + 1;
  const auto refuse = [&](std::string reason) {
    error = std::move(reason);
    failed_ = true;
    return false;
  };
  // A session cut off while it was being written leaves its whole frames, then perhaps part of
  // one: accepted, they are read to the last whole frame and the reader stops there.
  const auto cutHere = [&](std::string reason) {
    if (!acceptCut_) return refuse(std::move(reason));
    error.clear();
    cut_ = true;
    return false;
  };
  std::uint8_t tag = 0;
  if (!cursor.Byte(tag)) {
    return cutHere(frames_ == 0 ? "the recording is cut short: it ends after its header"
                                : "the recording is cut short: it ends after frame " + std::to_string(frames_) +
                                      " without its end record");
  }
  if (tag == kEndTag) return ReadEnd(cursor.Offset(), error);
  if (tag != kFrameTag) {
    // The tag has already been consumed, so its own position is one back. A wrong tag is damage
    // even when a cut is accepted.
    return refuse("the recording is damaged" + At(cursor.Offset() - 1) + " (no frame record where frame " +
                  std::to_string(number) + " should begin)");
  }
  // Decoded on copies: if the frame fails, the reader's differences and offset still stand at the
  // end of the last whole frame, which is what Offset() reports after a cut.
  std::int64_t previousStart = previousStart_, previousClock = previousClock_;
  if (!DecodeFrame(cursor, number, previousStart, previousClock, frame, error)) {
    // A count too large is treated as a cut as well: a file ending right after an event count of 3
    // has 0 bytes left, so ReadCount refuses it before any read runs past the end.
    if (cursor.cut || cursor.tooMany) return cutHere(error);
    failed_ = true;
    return false;
  }
  previousStart_ = previousStart;
  previousClock_ = previousClock;
  offset_ = cursor.Offset();
  ++frames_;
  return true;
}

// Returns false on success too, since there is no further frame; Ended() tells the two apart.
// `offset` is just past the tag.
bool FrameReader::ReadEnd(std::size_t offset, std::string& error) {
  Cursor cursor(bytes_);
  cursor.Seek(offset);
  const auto refuse = [&](std::string reason) {
    error = std::move(reason);
    failed_ = true;
    return false;
  };
  const std::size_t checked = offset + 4;  // the tag and the frame count
  std::uint64_t frames = 0, crc = 0;
  if (!cursor.Le(frames, 4) || !cursor.Le(crc, 4)) {
    // The end record is written in one piece, last: a file cut inside it is damaged, not cut off.
    return refuse("the recording is cut short in its end record");
  }
  if (!cursor.AtEnd()) {
    return refuse("the recording is damaged: " + std::to_string(cursor.Left()) + " bytes follow its end record");
  }
  if (Crc32(0, bytes_.data(), checked) != crc) {
    return refuse("the recording is damaged: its checksum does not match its contents");
  }
  // `frames_` is what Next has decoded, so this ties the stored count to the records actually
  // found.
  if (frames != frames_) {
    return refuse("the recording is damaged: its end record counts " + std::to_string(frames) + " frames, it holds " +
                  std::to_string(frames_));
  }
  ended_ = true;
  return false;
}

bool Decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& error) {
  out = Recording{};
  FrameReader reader;
  if (!reader.Start(bytes, false, error)) return false;
  out.header = reader.header();
  Frame frame;
  while (reader.Next(frame, error)) out.frames.push_back(std::move(frame));
  // Next returns false for the end and for a fault alike, so only Ended() proves the recording
  // whole. Frames read before a fault are discarded rather than handed out.
  if (!reader.Ended()) {
    out.frames.clear();
    return false;
  }
  return true;
}

}  // namespace vantor::platform::session
