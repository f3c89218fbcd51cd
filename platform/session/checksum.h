#pragma once
// The two checksums the session files use: CRC-32 (the common reflected polynomial 0xEDB88320)
// over a recording, and CRC-32 with Adler-32 for the blocks of the small pictures a replay writes.

#include <cstddef>
#include <cstdint>

namespace vantor::platform::session {

// Continues a CRC-32 over `size` more bytes; start with 0.
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);
// Continues an Adler-32 over `size` more bytes; start with 1.
std::uint32_t Adler32(std::uint32_t adler, const void* data, std::size_t size);

}  // namespace vantor::platform::session
