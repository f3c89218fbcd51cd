/*
 * Splits each row of a 16-bit image into pieces of 16 pixels, to be copied whole, drawn by the
 * rule or skipped as holes, taking pixel value 0 as the hole. A draw asks MaskRunsFor for the
 * table, which builds it when it no longer fits, and afterwards reports through NoteMaskDraw
 * whether the pixels still matched. That report keeps the table, rebuilds it or rests the image.
 */
#include "images/mask_runs_internal.h"

#include <algorithm>
#include <cstring>

#include "images/image.h"

namespace vantor::detail {
namespace {

// A table found wrong this many draws in a row is dropped for kRestDraws draws: the game
// rewrites the pixels every time, and rebuilding would cost more than it saves.
constexpr std::int32_t kChangedDrawsBeforeRest = 3;
constexpr std::int32_t kRestDraws = 256;

std::uint16_t PixelAt(const std::uint8_t* row, std::int32_t x) {
  std::uint16_t v;
  std::memcpy(&v, row + 2 * static_cast<std::size_t>(x), 2);
  return v;
}

}  // namespace

bool MaskRuns::Fits(const Image& image) const {
  return built && pixels == image.pixels && width == image.width && height == image.height;
}

void MaskRuns::Build(const Image& image) {
  copies.clear();
  mixed.clear();
  copyFirst.clear();
  mixedFirst.clear();
  holes.clear();
  built = false;
  // Rows narrower than a piece, and sizes a piece's coordinates cannot hold, go without a table.
  if (!image.Has16BitPixels() || image.width < kMaskPiece) return;
  pixels = image.pixels;
  width = image.width;
  height = image.height;
  piecesPerRow = (width + kMaskPiece - 1) / kMaskPiece;
  holes.assign(static_cast<std::size_t>(piecesPerRow) * static_cast<std::size_t>(height), 0);
  for (std::int32_t y = 0; y < height; ++y) {
    copyFirst.push_back(static_cast<std::uint32_t>(copies.size()));
    mixedFirst.push_back(static_cast<std::uint32_t>(mixed.size()));
    const std::uint8_t* row = image.pixels + 2 * static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    std::uint32_t* rowHoles = holes.data() + static_cast<std::size_t>(y) * piecesPerRow;
    for (std::int32_t piece = 0; piece < piecesPerRow; ++piece) {
      // The last piece is pulled back to end at the row's end: width 40 gives pieces at 0, 16 and
      // 24, so columns 24 to 31 are described twice.
      const std::int32_t at = std::min(piece * kMaskPiece, width - kMaskPiece);
      for (std::int32_t lane = 0; lane < kMaskPiece; ++lane) {
        if (PixelAt(row, at + lane) == 0) rowHoles[piece] |= 3u << (2 * lane);
      }
    }
    std::int32_t x = 0;
    while (x < width) {
      while (x < width && PixelAt(row, x) == 0) ++x;
      if (x == width) break;
      const std::int32_t begin = x;
      while (x < width && PixelAt(row, x) != 0) ++x;
      if (x - begin < kMaskPiece) {
        // Near the right edge the piece moves left to stay inside the row yet still holds the run:
        // at width 40, a run from column 38 gets the piece at 24.
        mixed.push_back({std::min(begin, width - kMaskPiece), y});
        continue;
      }
      std::int32_t at = begin;
      for (; at + kMaskPiece <= x; at += kMaskPiece) copies.push_back({at, y});
      // A run over columns 5 to 44 gets pieces at 5 and 21, then one at 29 for the remainder.
      if (at < x) copies.push_back({x - kMaskPiece, y});
    }
  }
  // One closing entry past the last row, so that row's end can be read as copyFirst[y + 1] too.
  copyFirst.push_back(static_cast<std::uint32_t>(copies.size()));
  mixedFirst.push_back(static_cast<std::uint32_t>(mixed.size()));
  built = true;
}

const MaskRuns* MaskRunsFor(const Image& image) {
  if (!image.Has16BitPixels()) return nullptr;
  if (image.maskRuns == nullptr) image.maskRuns = new MaskRuns;
  MaskRuns& table = *image.maskRuns;
  if (table.restDraws > 0) {
    --table.restDraws;
    return nullptr;
  }
  if (!table.Fits(image)) table.Build(image);
  return table.built ? &table : nullptr;
}

void NoteMaskDraw(const Image& image, bool asTableSaid) {
  MaskRuns* table = image.maskRuns;
  if (table == nullptr) return;
  if (asTableSaid) {
    table->changedDraws = 0;
    return;
  }
  // Build leaves this count alone, so it survives the rebuilds: the first two mismatches in a row
  // rebuild, the third starts the rest.
  if (++table->changedDraws >= kChangedDrawsBeforeRest) {
    table->changedDraws = 0;
    table->restDraws = kRestDraws;
    // Makes Fits fail, so the first draw after the rest builds from the pixels of that moment.
    table->built = false;
    table->copies.clear();
    table->mixed.clear();
    table->holes.clear();
    return;
  }
  table->Build(image);
}

void BuildMaskRuns(Image& image) {
  if (image.maskRuns == nullptr) image.maskRuns = new MaskRuns;
  image.maskRuns->restDraws = 0;
  image.maskRuns->changedDraws = 0;
  image.maskRuns->Build(image);
}

void FreeMaskRuns(Image& image) {
  delete image.maskRuns;
  image.maskRuns = nullptr;
}

}  // namespace vantor::detail
