#pragma once
// VANTOR_KERNELS: a player's or a test's way to run the hot loops at a lower vector level than
// the machine's (to compare levels, or to rule one out when hunting a fault).

namespace vantor::detail {

// Reads VANTOR_KERNELS (avx512, avx2, sse2 or plain) and limits the vector level to it. A level
// above the machine's is said on stderr and the machine's is used; a value not understood is said
// and ignored, as for every setting.
void ApplyVectorSetting();

}  // namespace vantor::detail
