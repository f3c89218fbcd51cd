// The engine's public fields: a game (and a game's own pixel code) may reach them by name and
// rely on their types and their order in the object, so each keeps its place; the library's own
// state comes after all of them.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/engine_lifetime.h"
#include "engine/windx.h"

namespace {

struct FieldPlace {
  const char* name;
  const void* address;
};

// The place of a field whose declared type is `Declared`; it must be `Expected`.
template <typename Expected, typename Declared>
FieldPlace Place(const char* name, const void* address) {
  static_assert(std::is_same_v<Expected, Declared>, "a public field of the engine changed its type");
  return {name, address};
}

#define VANTOR_FIELD(field, type) Place<type, decltype(WinDX::field)>(#field, &Vantor.field)

TEST(EngineFieldsTest, PublicFieldsKeepTheirTypesAndOrderAndTheLibraryStateFollows) {
  const FieldPlace fields[] = {
      VANTOR_FIELD(backBuffer, std::uint16_t*),
      VANTOR_FIELD(rowOffset, std::vector<std::int32_t>),
      VANTOR_FIELD(height, std::int32_t),
      VANTOR_FIELD(width, std::int32_t),
      VANTOR_FIELD(pitch, std::int32_t),
      VANTOR_FIELD(plotRoutine, PlotRoutine),
      VANTOR_FIELD(drawRoutine, ImageRoutine),
      VANTOR_FIELD(drawMaskedRoutine, ImageRoutine),
      VANTOR_FIELD(drawAlphaRoutine, ImageRoutine),
      VANTOR_FIELD(drawAddRoutine, ImageRoutine),
      VANTOR_FIELD(instance, HINSTANCE),
      VANTOR_FIELD(showCommand, std::int32_t),
      VANTOR_FIELD(status, std::int32_t),
      VANTOR_FIELD(fullscreenRequest, std::int32_t),
      VANTOR_FIELD(requestedWidth, std::int32_t),
      VANTOR_FIELD(requestedHeight, std::int32_t),
      VANTOR_FIELD(fullscreen, std::int32_t),
      VANTOR_FIELD(screenWidth, std::int32_t),
      VANTOR_FIELD(screenHeight, std::int32_t),
      VANTOR_FIELD(depth, std::int32_t),
      VANTOR_FIELD(clipLeft, std::int32_t),
      VANTOR_FIELD(clipTop, std::int32_t),
      VANTOR_FIELD(clipRight, std::int32_t),
      VANTOR_FIELD(clipBottom, std::int32_t),
      VANTOR_FIELD(bufferSize, std::int32_t),
      VANTOR_FIELD(windowX, std::int32_t),
      VANTOR_FIELD(windowY, std::int32_t),
      VANTOR_FIELD(windowRect, RECT),
      VANTOR_FIELD(active, std::int32_t),
      VANTOR_FIELD(window, HWND),
      VANTOR_FIELD(textRed, std::int32_t),
      VANTOR_FIELD(textGreen, std::int32_t),
      VANTOR_FIELD(textBlue, std::int32_t),
      VANTOR_FIELD(textColor, std::uint32_t),
      VANTOR_FIELD(charCount, std::int32_t),
      VANTOR_FIELD(charBuffer, char[1000]),
      VANTOR_FIELD(keyState, std::uint8_t[256]),
      VANTOR_FIELD(mouseX, std::int32_t),
      VANTOR_FIELD(mouseY, std::int32_t),
      VANTOR_FIELD(lastMouseX, std::int32_t),
      VANTOR_FIELD(lastMouseY, std::int32_t),
      VANTOR_FIELD(mouseDown, std::int32_t),
      VANTOR_FIELD(mouseButton, std::int32_t),
      VANTOR_FIELD(mouseMoved, std::int32_t),
      VANTOR_FIELD(soundReady, bool),
      VANTOR_FIELD(addTable, std::uint16_t*),
      VANTOR_FIELD(directDraw, IDirectDraw*),
      VANTOR_FIELD(frontSurface, IDirectDrawSurface*),
      VANTOR_FIELD(backSurface, IDirectDrawSurface*),
      VANTOR_FIELD(directSound, IDirectSound*),
      VANTOR_FIELD(soundRate, std::int32_t),
      VANTOR_FIELD(soundBits, std::int32_t),
      VANTOR_FIELD(soundChannels, std::int32_t),
      VANTOR_FIELD(soundCount, std::int32_t),
      VANTOR_FIELD(soundCapacity, std::int32_t),
      VANTOR_FIELD(sounds, SoundX**),
      VANTOR_FIELD(soundBuffers, IDirectSoundBuffer**),
      VANTOR_FIELD(library_, WinDX::LibraryState),
  };
  for (std::size_t i = 1; i < std::size(fields); ++i) {
    EXPECT_LT(fields[i - 1].address, fields[i].address) << fields[i - 1].name << " lies after " << fields[i].name;
  }
}

// An engine made again in the same storage (as the tests do between cases) starts from zero like
// the first one: nothing of the old state survives, public or the library's own, and only the
// fields the constructor sets differ.
TEST(EngineFieldsTest, AnEngineMadeAgainStartsAtZero) {
  Vantor.rowOffset.assign(8, 5);
  Vantor.clipRight = 7;
  Vantor.charCount = 3;
  Vantor.keyState['A'] = 1;
  Vantor.mouseX = 9;
  Vantor.soundReady = true;
  Vantor.soundBits = 16;
  Vantor.library_.backBufferLocked = true;
  Vantor.library_.frameTime = 0.5;
  Vantor.library_.keyPressed['A'] = 1;
  Vantor.library_.vsyncWish = 2;
  vantor::detail::ResetEngine();

  EXPECT_EQ(Vantor.status, NO_INIT);
  EXPECT_EQ(Vantor.requestedWidth, -1);
  EXPECT_EQ(Vantor.requestedHeight, -1);
  EXPECT_TRUE(Vantor.rowOffset.empty());
  Vantor.requestedWidth = 0;
  Vantor.requestedHeight = 0;
  // An empty table holds no storage, so every byte of the engine is now zero.
  const auto* bytes = reinterpret_cast<const unsigned char*>(&Vantor);
  for (std::size_t i = 0; i < sizeof(WinDX); ++i) ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

}  // namespace
