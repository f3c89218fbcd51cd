// Gamepads through the real driver: SDL's virtual joysticks stand in for pads, so the events take
// SDL's own game-controller path (its mapping database, hot-plug, rumble) into pad messages.
#include <gtest/gtest.h>

#include <SDL.h>

#include <tuple>
#include <vector>

#include "engine/gamepad.h"
#include "platform/sdl/sdl_driver.h"
#include "platform/types/pad_messages.h"
#include "tests/platform/sdl/sdl_fixture.h"

namespace vantor::test {
namespace {

using platform::kPadAxisMessage;
using platform::kPadButtonMessage;
using platform::kPadConnectedMessage;
using platform::kPadDisconnectedMessage;
using platform::PadWord;

// The last strengths SDL asked for; the count tells a request for zero from none at all.
struct Rumble {
  Uint16 low = 0, high = 0;
  int calls = 0;
};

// SDL hands back the userdata of the pad's description, here its Rumble; the 0 returned means
// success.
int SDLCALL RecordRumble(void* userdata, Uint16 low, Uint16 high) {
  auto* rumble = static_cast<Rumble*>(userdata);
  rumble->low = low;
  rumble->high = high;
  ++rumble->calls;
  return 0;
}

// A virtual pad, opened as a joystick so the test can move its controls.
struct VirtualPad {
  // Null once unplugged, which makes a second Unplug do nothing.
  SDL_Joystick* joystick = nullptr;
  SDL_JoystickID instance = -1;
};

using Triple = std::tuple<UINT, WPARAM, LPARAM>;

// Tests plug in virtual pads, set their controls through the joystick handle and compare the pad
// messages that reach window_. Entries of pads_ stay after unplugging, so pads_[3] is always the
// fourth pad plugged in, whatever slot the driver gave it.
class SdlPadsTest : public SdlTest {
 protected:
  void SetUp() override {
    SdlTest::SetUp();
    ASSERT_TRUE(platform::sdl::EnsurePads());
  }

  void TearDown() override {
    // The order matters: the pads go first, then the driver lets go of its own, then a pump brings
    // out the events this caused and the flush drops them before they can reach the next test.
    for (VirtualPad& pad : pads_) Unplug(pad);
    platform::sdl::ClosePads();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERDEVICEREMAPPED);
    SdlTest::TearDown();
  }

  // A pad of SDL's game-controller type: the built-in database maps it.
  VirtualPad& Plug(Rumble* rumble = nullptr, SDL_JoystickType type = SDL_JOYSTICK_TYPE_GAMECONTROLLER) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    // Control numbers equal SDL's controller numbers: 6 axes, and 15 buttons since DPAD_RIGHT is
    // 14.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
    desc.name = "Test Pad";
    desc.userdata = rumble;
    // Without a callback SDL reports the pad as unable to rumble.
    desc.Rumble = rumble != nullptr ? &RecordRumble : nullptr;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    VirtualPad pad;
    pad.joystick = SDL_JoystickOpen(index);
    EXPECT_NE(pad.joystick, nullptr) << SDL_GetError();
    // The device index holds only until the list of devices changes, so the instance id is what is
    // kept.
    pad.instance = SDL_JoystickInstanceID(pad.joystick);
    pads_.push_back(pad);
    // The reference holds only until the next Plug, when push_back may move the pads; a test that
    // needs several indexes pads_ instead.
    return pads_.back();
  }

  void Unplug(VirtualPad& pad) {
    if (pad.joystick == nullptr) return;
    // Detaching wants the current device index, so the pad is looked up by its instance id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == pad.instance) {
        SDL_JoystickClose(pad.joystick);
        SDL_JoystickDetachVirtual(i);
        // Detaching changes the device list, so the loop must not go on over it.
        break;
      }
    }
    pad.joystick = nullptr;
  }

  // The pad messages of the next two pumps, in order; other messages are left out. SDL takes a
  // virtual pad's new state at one update and reports it at the next.
  std::vector<Triple> PadMessages() {
    std::vector<Triple> out;
    for (int pump = 0; pump < 2; ++pump) {
      for (const MSG& message : TakeMessages()) {
        // The four pad messages lie between these two numbers, so a range check picks them out.
        if (message.message < kPadConnectedMessage || message.message > kPadAxisMessage) continue;
        EXPECT_EQ(message.hwnd, window_);
        out.emplace_back(message.message, message.wParam, message.lParam);
      }
    }
    return out;
  }

  HWND OpenMain() {
    window_ = Open(WS_SYSMENU, 100, 50, 326, 227);
    // Discards everything waiting, an early pad announcement included, so pads are plugged in
    // after this call.
    TakeMessages();
    return window_;
  }

  std::vector<VirtualPad> pads_;
  HWND window_ = nullptr;
};

TEST_F(SdlPadsTest, APadPluggedInGivesItsSlotItsButtonsAndAxesAndItsUnplugging) {
  ASSERT_NE(OpenMain(), nullptr);
  VirtualPad& pad = Plug();
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadConnectedMessage, 0, 0}}));

  SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  const std::vector<Triple> moved = PadMessages();
  // Axes come before buttons although the test set the buttons first. In PadWord the slot comes
  // first and the control second: axis 5 is the right trigger, button 13 is left on the
  // directional pad.
  EXPECT_EQ(moved, (std::vector<Triple>{{kPadAxisMessage, PadWord(0, 0), -32768},
                                        {kPadAxisMessage, PadWord(0, 5), 32767},
                                        {kPadButtonMessage, PadWord(0, 0), 1},
                                        {kPadButtonMessage, PadWord(0, 13), 1}}));

  SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadButtonMessage, PadWord(0, 0), 0}}));

  // SDL lets go of what an unplugged pad held before it reports it gone.
  Unplug(pad);
  // A is missing because it was already released; the other three controls go back to 0 before the
  // slot is freed.
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadAxisMessage, PadWord(0, 0), 0},
                                                {kPadAxisMessage, PadWord(0, 5), 0},
                                                {kPadButtonMessage, PadWord(0, 13), 0},
                                                {kPadDisconnectedMessage, 0, 0}}));
}

TEST_F(SdlPadsTest, PadsKeepTheirSlotsAndAFreedSlotIsTakenAgainUpToFour) {
  ASSERT_NE(OpenMain(), nullptr);
  for (int i = 0; i < 5; ++i) Plug();
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadConnectedMessage, 0, 0},
                                                {kPadConnectedMessage, 1, 0},
                                                {kPadConnectedMessage, 2, 0},
                                                {kPadConnectedMessage, 3, 0}}))
      << "a fifth pad takes no slot";
  // Pressed while the pad waits: no message now, but the press shows up once the pad gets a slot
  // below.
  SDL_JoystickSetVirtualButton(pads_[4].joystick, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
  EXPECT_TRUE(PadMessages().empty()) << "the fifth pad's buttons reach no one";

  // The waiting pad takes the freed slot, with the button it holds.
  Unplug(pads_[1]);
  // The fifth pad moves into slot 1, so its B, control 1, arrives as PadWord(1, 1).
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadDisconnectedMessage, 1, 0},
                                                {kPadConnectedMessage, 1, 0},
                                                {kPadButtonMessage, PadWord(1, 1), 1}}));
  SDL_JoystickSetVirtualButton(pads_[3].joystick, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadButtonMessage, PadWord(3, 3), 1}})) << "slot 3 stays slot 3";
  Plug();
  EXPECT_TRUE(PadMessages().empty()) << "four pads again: the new one waits";
  Unplug(pads_[0]);
  // The sixth pad takes slot 0 and holds nothing, so no button message follows.
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadDisconnectedMessage, 0, 0}, {kPadConnectedMessage, 0, 0}}));
}

TEST_F(SdlPadsTest, APadFoundBeforeTheWindowIsAnnouncedWithWhatItHoldsOnceTheWindowIsShown) {
  VirtualPad& pad = Plug();
  SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_RIGHTY, 1000);
  // The call also pumps, so SDL can report the pad before a window exists.
  EXPECT_TRUE(TakeMessages().empty()) << "no window yet: nothing is posted";
  // Not OpenMain, which would take the announcement away before it is compared.
  window_ = Open(WS_SYSMENU, 100, 50, 326, 227);
  ASSERT_NE(window_, nullptr);
  // The announcement lists buttons before axes, unlike the live events of the first test. START is
  // button 6 and RIGHTY axis 3.
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadConnectedMessage, 0, 0},
                                                {kPadButtonMessage, PadWord(0, 6), 1},
                                                {kPadAxisMessage, PadWord(0, 3), 1000}}));
  EXPECT_TRUE(PadMessages().empty()) << "announced once";
}

TEST_F(SdlPadsTest, RumbleReachesThePadAndAPadWithoutItSaysNo) {
  ASSERT_NE(OpenMain(), nullptr);
  Rumble rumble;
  Plug(&rumble);
  Plug();
  // Pumps the two connections so that the pads take slots 0 and 1, in the order they were plugged
  // in.
  PadMessages();
  const platform::WindowOps& ops = *platform::ActiveDriver().window;
  EXPECT_TRUE(ops.padRumble(0, 1000, 65535, 200));
  EXPECT_EQ(rumble.calls, 1);
  EXPECT_EQ(rumble.low, 1000);
  EXPECT_EQ(rumble.high, 65535);
  EXPECT_FALSE(ops.padRumble(1, 1000, 1000, 200)) << "the second pad has no rumble";
  EXPECT_FALSE(ops.padRumble(2, 1000, 1000, 200)) << "no pad in slot 2";
  EXPECT_FALSE(ops.padRumble(-1, 1000, 1000, 200));
}

TEST_F(SdlPadsTest, AMappingMakesAPlainJoystickAPadAndABrokenOneIsRefused) {
  ASSERT_NE(OpenMain(), nullptr);
  VirtualPad& stick = Plug(nullptr, SDL_JOYSTICK_TYPE_UNKNOWN);
  EXPECT_TRUE(PadMessages().empty()) << "a joystick no mapping knows is no pad";
  // Its id as a mapping database writes it, without the checksum of its name (digits 4 to 7).
  char guid[33] = {};
  SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(stick.joystick), guid, sizeof guid);
  // SDL keeps a checksum of the name in these digits; zeros let the mapping fit whatever the name.
  for (int i = 4; i < 8; ++i) guid[i] = '0';

  // Its button 3 becomes the south button.
  const std::string line = std::string(guid) + ",Mapped Stick,a:b3,b:b2,leftx:a0,platform:Linux,";
  const platform::WindowOps& ops = *platform::ActiveDriver().window;
  ASSERT_TRUE(ops.addPadMapping(line.c_str())) << SDL_GetError();
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadConnectedMessage, 0, 0}})) << "mapped, it is a pad";
  SDL_JoystickSetVirtualButton(stick.joystick, 3, SDL_PRESSED);
  // The raw button number is 3, so getting PAD_SOUTH shows the mapping at work.
  EXPECT_EQ(PadMessages(), (std::vector<Triple>{{kPadButtonMessage, PadWord(0, PAD_SOUTH), 1}}));

  EXPECT_FALSE(ops.addPadMapping("not a mapping"));
}

}  // namespace
}  // namespace vantor::test
