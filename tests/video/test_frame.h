#pragma once
// A back buffer in memory with the engine's frame fields pointed at it, as display setup and a
// successful lock would leave them, for tests of the drawing routines and the frame operations.

#include <cstdint>
#include <vector>

#include "engine/windx.h"
#include "tests/images/display_layout.h"
#include "engine/draw16.h"
#include "tests/video/draw_model.h"

namespace vantor::test {

struct TestFrame {
  std::vector<std::uint16_t> pixels;
  std::int32_t width = 0, height = 0;

  // A frame of `width` × `height` pixels (width = pitch / 2, so padding counts as frame), the clip
  // rectangle over all of it, the 16-bit routines in the slots and the lock in force.
  void Attach(std::int32_t frameWidth, std::int32_t frameHeight, Layout layout, std::uint16_t fill = 0) {
    width = frameWidth;
    height = frameHeight;
    pixels.assign(static_cast<std::size_t>(width) * height, fill);
    UseLayout(layout);
    WinDX& e = Vantor;
    e.backBuffer = pixels.data();
    e.width = width;
    e.height = height;
    e.pitch = width * 2;
    e.rowOffset.resize(static_cast<std::size_t>(height) + 1);
    for (std::int32_t i = 0; i <= height; ++i) e.rowOffset[static_cast<std::size_t>(i)] = e.pitch * i;
    e.bufferSize = height * width * 2;
    e.clipLeft = 0;
    e.clipTop = 0;
    e.clipRight = width - 1;
    e.clipBottom = height - 1;
    e.plotRoutine = Plot16;
    e.drawRoutine = Draw16;
    e.drawMaskedRoutine = DrawMasked16;
    e.drawAlphaRoutine = DrawAlpha16;
    e.drawAddRoutine = DrawAdd16;
    e.library_.backBufferLocked = true;
  }

  std::uint16_t& At(std::int32_t x, std::int32_t y) {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// The reference model's copy of a frame: its pixels, size and layout, and the engine's clip
// rectangle, so the model draws what the engine should have.
inline ModelFrame ModelOf(const TestFrame& frame) {
  ModelFrame model;
  model.pixels = frame.pixels;
  model.width = frame.width;
  model.height = frame.height;
  model.clipLeft = Vantor.clipLeft;
  model.clipTop = Vantor.clipTop;
  model.clipRight = Vantor.clipRight;
  model.clipBottom = Vantor.clipBottom;
  model.format = displayFormat;
  return model;
}

}  // namespace vantor::test
