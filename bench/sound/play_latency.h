#pragma once
// The delay from IDirectSoundBuffer::Play to the first non-silent frame that the real driver's
// device writes, measured on SDL's disk audio driver in real time.

#include <vector>

namespace vantor::bench {

// Delays in milliseconds of `runs` plays; empty when no device could be opened.
std::vector<double> MeasurePlayLatency(int runs);

}  // namespace vantor::bench
