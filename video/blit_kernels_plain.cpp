// The drawing rules pixel by pixel: what every faster table must reproduce exactly, and the
// table used where no vector unit is known.
#include <algorithm>
#include <cstring>

#include "video/blit_kernels.h"

namespace vantor::detail {
namespace {

void Copy(const BlitRect& r) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    std::memcpy(r.dest + y * r.destStride, r.source + y * r.sourceStride, static_cast<std::size_t>(r.width) * 2);
  }
}

void Masked(const BlitRect& r) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    std::uint16_t* d = r.dest + y * r.destStride;
    const std::uint16_t* s = r.source + y * r.sourceStride;
    for (std::int32_t x = 0; x < r.width; ++x) {
      if (s[x] != 0) d[x] = s[x];
    }
  }
}

// The reference for the run tables: the rule pixel by pixel, and whether the source was what the
// table says (no hole in a copied piece, nothing but holes where it marks them).
bool MaskedRuns(const BlitRect& r, const MaskRuns& table, std::int32_t firstRow) {
  Masked(r);
  const std::int32_t lastRow = firstRow + r.height;
  const std::uint16_t* image = r.source - static_cast<std::ptrdiff_t>(firstRow) * r.sourceStride;
  for (std::uint32_t i = table.copyFirst[firstRow]; i < table.copyFirst[lastRow]; ++i) {
    const MaskPiece& piece = table.copies[i];
    for (std::int32_t lane = 0; lane < kMaskPiece; ++lane) {
      if (image[piece.y * r.sourceStride + piece.x + lane] == 0) return false;
    }
  }
  for (std::int32_t y = firstRow; y < lastRow; ++y) {
    for (std::int32_t piece = 0; piece < table.piecesPerRow; ++piece) {
      const std::int32_t at = std::min(piece * kMaskPiece, r.width - kMaskPiece);
      const std::uint32_t holes = table.holes[static_cast<std::size_t>(y) * table.piecesPerRow + piece];
      for (std::int32_t lane = 0; lane < kMaskPiece; ++lane) {
        if ((holes >> (2 * lane) & 1) != 0 && image[y * r.sourceStride + at + lane] != 0) return false;
      }
    }
  }
  return true;
}

void Alpha(const BlitRect& r, const FieldMasks& m) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    std::uint16_t* d = r.dest + y * r.destStride;
    const std::uint16_t* s = r.source + y * r.sourceStride;
    const std::uint8_t* t = r.alpha + y * r.sourceStride;
    for (std::int32_t x = 0; x < r.width; ++x) d[x] = AlphaPixel(d[x], s[x], t[x], m);
  }
}

void Add(const BlitRect& r, const FieldMasks& m) {
  for (std::int32_t y = 0; y < r.height; ++y) {
    std::uint16_t* d = r.dest + y * r.destStride;
    const std::uint16_t* s = r.source + y * r.sourceStride;
    for (std::int32_t x = 0; x < r.width; ++x) d[x] = AddPixel(d[x], s[x], m);
  }
}

void Fill(std::uint16_t* dest, std::size_t count, std::uint16_t value) {
  for (std::size_t i = 0; i < count; ++i) dest[i] = value;
}

const BlitKernels kPlain{"plain", Copy, Masked, MaskedRuns, Alpha, Add, Fill};

}  // namespace

const BlitKernels& PlainKernels() { return kPlain; }

const BlitKernels& ActiveKernels() {
  static const BlitKernels& chosen = [&]() -> const BlitKernels& {
    if (const BlitKernels* k = Avx2Kernels()) return *k;
    if (const BlitKernels* k = Sse2Kernels()) return *k;
    return kPlain;
  }();
  return chosen;
}

}  // namespace vantor::detail
