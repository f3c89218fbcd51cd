#pragma once
/// @file
/// The recording file: what a recorded session holds, and its reader and writer.
///
/// A recording is one header followed by one record per frame and an end record. All numbers
/// are little-endian; "varint" is an unsigned LEB128 number (7 bits a byte, low group first, at
/// most 10 bytes), "zigzag" a signed number mapped onto a varint (0, -1, 1, -2, ... as 0, 1, 2,
/// 3, ...).
///
/// Header, 48 bytes:
/// | offset | size | field |
/// |---:|---:|---|
/// | 0 | 8 | magic `56 4E 54 52 45 43 0D 0A` ("VNTREC\r\n") |
/// | 8 | 2 | format version, 1 |
/// | 10 | 2 | reserved, 0 |
/// | 12 | 16 | the library version that made it ("0.1.0"), zero-padded |
/// | 28 | 4 | frame width in pixels (signed) |
/// | 32 | 4 | frame height in pixels (signed) |
/// | 36 | 12 | red, green and blue masks of the 16-bit pixel layout |
///
/// Frame record (one per call of the game's `run`, numbered from 1):
/// | field | encoding |
/// |---|---|
/// | tag | byte `F` |
/// | start of the frame, nanoseconds after the previous frame's start (the first: after the session began) | zigzag |
/// | event count, then each event: kind byte (0 a posted message, 1 a window moved), window handle, message number, word parameter as varints, long parameter as zigzag; a move keeps x in the word and y in the long parameter | varint, ... |
/// | clock reading count, then each reading as the difference from the one before (the first of the session: from 0) | varint, zigzag... |
/// | frame hash count, then each hash | varint, 8 bytes each |
///
/// End record: byte `E`, the frame count (4 bytes), then the CRC-32 of every byte before it
/// (4 bytes). Nothing may follow it.
///
/// The frame hash is FrameHash's (platform/pixels/frame_hash.h) over the whole rectangle one present
/// presented, whatever part of it the driver showed.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vantor::platform::session {

/// The first eight bytes of every recording.
inline constexpr std::uint8_t kMagic[8] = {'V', 'N', 'T', 'R', 'E', 'C', '\r', '\n'};
/// The format this library writes and reads.
inline constexpr std::uint16_t kFormatVersion = 1;
inline constexpr std::size_t kHeaderSize = 48;
inline constexpr std::size_t kVersionFieldSize = 16;

/// What the session was made with.
struct Header {
  std::string libraryVersion;  ///< at most 15 characters
  std::int32_t width = 0;      ///< the first presented frame's size
  std::int32_t height = 0;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

enum class EventKind : std::uint8_t {
  kMessage = 0,  ///< a device event posted as a window message
  kMove = 1,     ///< the window was moved on the screen to (wParam, lParam)
};

/// The message number of a recorded change of the main window's mode that the player made (Alt+Enter,
/// the window manager's maximise): `wParam` is the mode (1 full screen, 2 maximised, as
/// platform::WindowMode numbers them), `lParam` 1 on and 0 off. Never posted: a replay asks the
/// driver for the mode instead, so that the game finds the window as it was.
inline constexpr std::uint32_t kWindowModeMessage = 0x8000 + 0x150;

/// The message number of a value the game kept in the recording (vantor::Session::Keep), in the
/// order it kept them: the value is the long parameter. Never posted: a replay hands the value back
/// to the game's call.
inline constexpr std::uint32_t kKeptValueMessage = 0x8000 + 0x151;

/// One device event, as it reached the message queue.
struct Event {
  EventKind kind = EventKind::kMessage;
  std::uint64_t window = 0;
  std::uint32_t message = 0;
  std::uint64_t wParam = 0;
  std::int64_t lParam = 0;
  friend bool operator==(const Event&, const Event&) = default;
};

/// Everything that happened between the end of one call of `run` and the end of the next.
struct Frame {
  std::int64_t startNanoseconds = 0;  ///< when `run` was called, from the session's start
  std::vector<Event> events;          ///< delivered before `run`, in order
  std::vector<std::int64_t> clock;    ///< every value the library's clock returned, in order
  std::vector<std::uint64_t> hashes;  ///< one per present, in order
  friend bool operator==(const Frame&, const Frame&) = default;
};

struct Recording {
  Header header;
  std::vector<Frame> frames;
};

/// Bytes of the header record.
void EncodeHeader(const Header& header, std::vector<std::uint8_t>& out);

/// Writes a recording to a file as the session goes: the header, then each frame as it is done,
/// then the end record. Frames given before the header are kept until it comes.
///
/// The frames go to a file beside the target, `NAME.part` (the name cut to fit), each written to
/// the system as soon as it is whole, so a session killed at any moment leaves there every whole
/// frame before it; Finish renames it over the target, so an existing recording is replaced only
/// by a whole one. A target that is a symbolic link has the file it leads to replaced.
class Writer {
 public:
  Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  ~Writer();

  /// False, with the system's reason in Error(), when the file cannot be made.
  bool Open(const std::string& path);
  bool HasHeader() const { return headerWritten_; }
  void WriteHeader(const Header& header);
  void WriteFrame(const Frame& frame);
  /// Writes the end record, closes the file and puts it in place of the target; false, with the
  /// reason in Error(), when anything failed (the frames written are then left in PartialPath()).
  bool Finish();
  std::uint32_t FramesWritten() const { return frames_; }
  /// The first failure: what was being done and the system's reason ("" while nothing failed).
  const std::string& Error() const { return error_; }
  /// Where the frames are written until Finish.
  const std::string& PartialPath() const { return partial_; }

 private:
  void Put(const std::vector<std::uint8_t>& bytes);
  void Fail(const char* what);

  int descriptor_ = -1;
  std::string target_;
  std::string partial_;
  std::string error_;
  bool headerWritten_ = false;
  bool failed_ = false;
  std::vector<std::uint8_t> pending_;  // frames before the header
  std::vector<std::uint8_t> scratch_;
  std::uint32_t crc_ = 0;
  std::uint32_t frames_ = 0;
  std::int64_t previousStart_ = 0;
  std::int64_t previousClock_ = 0;
};

/// Bytes of a whole recording, as Writer would write them (for tests and tools).
std::vector<std::uint8_t> Encode(const Recording& recording);

/// Reads a recording's frames one by one, in order, through one bounded cursor over `bytes`
/// (which must outlive the reader): a frame's counts are checked against the bytes left before
/// anything is reserved for them, so it allocates at most in proportion to the bytes.
class FrameReader {
 public:
  /// Reads the header. With `acceptCut`, bytes that end between frames or inside one (what a
  /// session that was killed while it was recorded leaves) are read to the last whole frame, after
  /// which Cut() is true; without it they are refused like any other fault. False with a one-line
  /// reason in `error` when the header is refused.
  bool Start(std::span<const std::uint8_t> bytes, bool acceptCut, std::string& error);
  /// The next frame into `frame`. False at the end of the recording (Ended() or Cut()), or with
  /// the reason in `error` when the bytes are refused (cut short, damaged, a checksum that does
  /// not match).
  bool Next(Frame& frame, std::string& error);

  const Header& header() const { return header_; }
  /// The end record was read and the whole recording checked against its checksum.
  bool Ended() const { return ended_; }
  /// The bytes ended before the end record (only with `acceptCut`).
  bool Cut() const { return cut_; }
  /// Whole frames read so far.
  std::size_t FramesRead() const { return frames_; }
  /// Where the next frame begins: after Cut(), the end of the last whole frame.
  std::size_t Offset() const { return offset_; }

 private:
  bool ReadEnd(std::size_t offset, std::string& error);

  std::span<const std::uint8_t> bytes_;
  Header header_;
  bool acceptCut_ = false;
  bool failed_ = false;
  bool ended_ = false;
  bool cut_ = false;
  std::size_t offset_ = 0;
  std::size_t frames_ = 0;
  std::int64_t previousStart_ = 0;
  std::int64_t previousClock_ = 0;
};

/// Reads a whole recording. On failure returns false with a one-line reason in `error` (what is
/// wrong, in words a user can act on); never reads outside `bytes` and allocates at most in
/// proportion to its size.
bool Decode(std::span<const std::uint8_t> bytes, Recording& out, std::string& error);

/// The largest recording file read (it is kept in memory while it is replayed).
inline constexpr std::uint64_t kLargestRecording = 1ull << 30;

/// Reads the recording file at `path` into `bytes`: only a regular file (a folder, a device or a
/// FIFO is refused without being read), of at most kLargestRecording bytes. False with a one-line
/// reason in `error`.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);

/// Reads the file at `path` (as above) and decodes it whole.
bool ReadFile(const std::string& path, Recording& out, std::string& error);

/// How far apart two readings of the recorded clock, or two frame starts, may be: a recording
/// whose clock goes back, or jumps further ahead than this, is damaged (no frame lasts an hour).
inline constexpr std::int64_t kLongestClockStep = 3600ll * 1'000'000'000;

/// Where a recording's time stands between frames, for CheckClock.
struct ClockState {
  std::int64_t start = 0;     ///< the previous frame's start (0: the session's start)
  std::int64_t reading = 0;   ///< the last clock reading
  bool anyReading = false;    ///< false until the first; that one is the system's clock, unbounded
};

/// Checks that frame `number` (from 1) keeps time: its start and its clock readings never go back
/// and never jump ahead by more than kLongestClockStep from `state`, which it then moves on.
/// False with the reason in `error`.
bool CheckClock(const Frame& frame, std::size_t number, ClockState& state, std::string& error);

}  // namespace vantor::platform::session
