#pragma once
// Small helpers shared by the TIFF suites.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "images/image.h"

namespace vantor::test {

inline void WriteBinary(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string PixelsOf(const Image& image) {
  if (image.pixels == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(image.pixels), image.pixelBytes);
}

inline std::string AlphaOf(const Image& image) {
  if (image.alpha == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(image.alpha), image.alphaBytes);
}

// Each byte repeated three times: how a grey or bilevel value lands in a 24-bit image.
inline std::string Tripled(const std::string& values) {
  std::string out;
  for (char v : values) out += std::string(3, v);
  return out;
}

inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

}  // namespace vantor::test
