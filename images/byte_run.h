#pragma once
/// \file
/// The byte-run codec and the bit operations. They are members of `ByteOrder` (files/byte_order.h)
/// but use none of its state; this header adds what a caller needs to size their buffers.
///
/// Byte-run format: items of a control byte v and its data. v from 0 to 127 is followed by v + 1
/// literal bytes; v from 128 to 255 by one byte repeated 257 − v times (128 gives 129 copies).
/// There is no header and no end marker: the caller keeps both lengths.

#include <cstdint>

#include "files/byte_order.h"

namespace vantor {

/// The most bytes `ByteOrder::PackRuns` writes for `length` input bytes: one control byte per
/// started 127 bytes on top of the bytes themselves.
constexpr std::int64_t PackRunsBound(std::int64_t length) { return length <= 0 ? 0 : length + (length + 126) / 127; }

}  // namespace vantor
