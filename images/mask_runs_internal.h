#pragma once
// Internal: the opaque runs of a masked image, row by row.
//
// A masked image drawn many times is mostly the same pixels every time, and most of each row is
// either drawn (one long run) or a hole. The table lets the drawing copy the runs and skip the
// holes without working out the rule pixel by pixel, and without the branches a per-vector
// choice costs: the pieces to copy are a list worked straight through. It is only a hint: the game may write the
// image's pixels at any time (they are a public buffer), so every draw checks what it finds in
// the source against what the table says, and wherever they differ draws those pixels by the
// rule itself. A draw that met a difference says so, and the table is built again from the
// pixels; an image whose pixels change draw after draw stops being given a table for a while.

#include <cstdint>
#include <vector>

class Image;

namespace vantor::detail {

// A piece of 16 pixels of row y, from column x.
struct MaskPiece {
  std::int32_t x, y;
};

constexpr std::int32_t kMaskPiece = 16;

struct MaskRuns {
  // What the table was built from: a different buffer or size is a different image.
  const std::uint8_t* pixels = nullptr;
  std::int32_t width = 0, height = 0;
  // Each run of pixels other than 0 is covered by pieces that lie wholly inside it (they are
  // copied; the last may overlap the one before), or, when it is shorter than a piece, by one
  // piece that holds it and whatever is around it (drawn by the rule). Row y's pieces are
  // copies[copyFirst[y]] .. copies[copyFirst[y + 1] - 1], and the same for `mixed`.
  std::vector<MaskPiece> copies, mixed;
  std::vector<std::uint32_t> copyFirst, mixedFirst;
  // Where the holes are: each row as piecesPerRow pieces from columns 0, 16, 32, ... (the last
  // one ending at the row's end), a word for each with two bits set for each hole lane, bits
  // 2i and 2i + 1 for lane i (the form a byte mask of 16-bit lanes takes).
  std::int32_t piecesPerRow = 0;
  std::vector<std::uint32_t> holes;
  std::int32_t changedDraws = 0;  // draws in a row that found the pixels changed
  std::int32_t restDraws = 0;     // draws left to go without a table
  bool built = false;

  void Build(const Image& image);
  bool Fits(const Image& image) const;
};

// The image's table, built now when it has none or its buffer or size changed; null while the
// image is resting from a table (its pixels kept changing) or has no 16-bit pixels.
const MaskRuns* MaskRunsFor(const Image& image);
// After a draw through the table: whether it found every pixel as the table said.
void NoteMaskDraw(const Image& image, bool asTableSaid);
// Builds the image's table from its pixels as they are now (when it is prepared for drawing).
void BuildMaskRuns(Image& image);
// Frees the image's table.
void FreeMaskRuns(Image& image);

}  // namespace vantor::detail
