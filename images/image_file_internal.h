#pragma once
// The TIFF reader's largest accepted image, for harnesses that feed generated files.

#include <cstdint>

namespace vantor::detail {

// The largest pixel buffer, in bytes (width × height × 3), that a load accepts; larger images
// are refused as corrupted. The default is the most that 32-bit sizes can address. A harness
// that feeds generated files may lower it, so that its inputs cannot demand gigabytes.
void SetLargestTiffImage(std::int64_t bytes);
std::int64_t LargestTiffImage();

}  // namespace vantor::detail
