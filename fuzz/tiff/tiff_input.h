#pragma once
// What the TIFF fuzz target does with one input. The target calls it, and a test runs every
// committed seed and regression input through the same code, so a finding stays fixed.
//
// The library ends the program on malformed files; a harness must survive that, so
// InstallThrowingFatalExit makes fatal exits throw FatalExitThrown, which RunTiffInput catches.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vantor::fuzz {

struct FatalExitThrown {
  int code;
};

// Makes fatal exits throw FatalExitThrown, and keeps loads small enough that an input cannot
// demand gigabytes of pixels. Uninstall restores the real exit and the usual limit.
void InstallThrowingFatalExit();
void UninstallThrowingFatalExit();

// Loads the input as a TIFF file (written to `scratchPath`) into the same object and image that
// the inputs before it were loaded into; when it loads, saves it and loads the saved file back,
// which must give the same pixels. Aborts when a promise is broken.
void RunTiffInput(const std::uint8_t* data, std::size_t size, const std::string& scratchPath);

}  // namespace vantor::fuzz
