// PNG in a build without libspng (the browser build): every PNG is refused with its reason, so
// LoadPng and a PNG screenshot fail as they do for any file they cannot take, and TIFF is there.
#include "images/png_internal.h"

namespace vantor::detail {

bool DecodePng(const std::uint8_t*, std::size_t, DecodedPng&, std::string& error, bool) {
  error = "PNG is not available in this build (load a TIFF instead)";
  return false;
}

bool EncodePng(const std::uint8_t*, std::int32_t, std::int32_t, std::vector<std::uint8_t>&, std::string& error) {
  error = "PNG is not available in this build (save a TIFF instead)";
  return false;
}

}  // namespace vantor::detail
