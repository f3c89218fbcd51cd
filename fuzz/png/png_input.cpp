#include "fuzz/png/png_input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "images/png_internal.h"

namespace vantor::fuzz {

void RunPngInput(const std::uint8_t* data, std::size_t size) {
  vantor::detail::DecodedPng decoded;
  std::string error;
  // As LoadPng decodes, and once more taking chunks whatever their CRC says, so that mutations
  // reach the chunks' contents instead of stopping at their CRC.
  if (vantor::detail::DecodePng(data, size, decoded, error)) {
    if (decoded.rgba.size() != static_cast<std::size_t>(decoded.width) * decoded.height * 4) std::abort();
  } else if (error.empty()) {
    std::abort();  // every refusal gives its reason
  }
  decoded = {};
  error.clear();
  if (!vantor::detail::DecodePng(data, size, decoded, error, false)) {
    if (error.empty()) std::abort();
    return;
  }
  const std::size_t count = static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height);
  if (decoded.width <= 0 || decoded.height <= 0 || decoded.rgba.size() != count * 4) std::abort();
  if (decoded.width > static_cast<std::int32_t>(vantor::detail::kLargestPngSide) ||
      decoded.height > static_cast<std::int32_t>(vantor::detail::kLargestPngSide)) {
    std::abort();
  }
  std::vector<std::uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = decoded.rgba[i * 4 + c];
  }
  std::vector<std::uint8_t> encoded;
  if (!vantor::detail::EncodePng(rgb.data(), decoded.width, decoded.height, encoded, error)) std::abort();
  vantor::detail::DecodedPng again;
  if (!vantor::detail::DecodePng(encoded.data(), encoded.size(), again, error)) {
    // Our own file may be refused only for its size: a flat picture compresses too well.
    if (error.find("far more than") == std::string::npos) std::abort();
    return;
  }
  if (again.hasAlpha || again.width != decoded.width || again.height != decoded.height) std::abort();
  for (std::size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 3; ++c) {
      if (again.rgba[i * 4 + c] != rgb[i * 3 + c]) std::abort();
    }
    if (again.rgba[i * 4 + 3] != 255) std::abort();
  }
}

}  // namespace vantor::fuzz
