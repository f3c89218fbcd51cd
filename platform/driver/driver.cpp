// Which driver answers the core's questions, and the neutral answers for the entries a driver
// leaves empty. Every table the core sees is a completed copy, kept at a fixed address for as long
// as the program runs, so a test may wrap the active table and set the wrapper in its place.
#include "platform/driver/driver.h"

#include <cstdio>
#include <map>
#include <memory>

#include "platform/driver/settings.h"
#include "platform/pixels/layout_masks.h"
#include "platform/audio/sound_driver.h"

namespace vantor::platform {
namespace {

bool NeverFails(std::string_view, std::int32_t&) { return false; }
bool AlwaysAvailable() { return true; }
void Nothing() {}
int NoMessageBox(HWND, const char*, const char*, UINT) { return 0; }
void NeutralScreenSize(int& width, int& height) {
  width = 1024;
  height = 768;
}
int NeutralScreenDepth() { return 16; }
void NoWindowChange(HWND) {}
void NoWindowShown(HWND, bool) {}
HWND NoForegroundWindow() { return nullptr; }
bool NoRumble(int, std::uint16_t, std::uint16_t, std::uint32_t) { return false; }
bool AnyPadMapping(const char*) { return true; }
bool NoWindowMode(HWND, WindowMode, bool) { return false; }
bool NoWindowModeOn(HWND, WindowMode) { return false; }

void Layout565(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  WriteLayoutMasks(PixelLayout::k565, red, green, blue);
}
std::int32_t PackedPitch(std::int32_t width) { return width * 2; }
bool NoVideoMemory() { return false; }
bool AnyDisplayMode(HWND, std::int32_t, std::int32_t, std::int32_t) { return true; }
void NoPresentScreen(HWND, const PixelBuffer&, const RECT&, FrameHash*) {}
void NoPresentFlip(HWND, const PixelBuffer&, FrameHash*) {}
bool NeverLost() { return false; }
bool NoPresentDirect(HWND, const PixelBuffer&, std::int32_t, std::int32_t, const RECT&, FrameHash*) { return false; }
bool NoVSync(HWND, bool) { return false; }

bool NoDevice(std::uint32_t&) { return false; }

bool AlwaysReady(bool) { return true; }
void NoStartScreen(bool) {}

template <typename Entry>
void Fill(Entry& entry, Entry neutral) {
  if (entry == nullptr) entry = neutral;
}

// A driver's table with every entry filled, and the sub-tables it points at.
struct Completed {
  Driver driver{};
  WindowOps window{};
  DisplayOps display{};
  SoundOps sound{};
};

void Complete(const Driver& source, Completed& out) {
  out.driver = source;
  out.window = source.window != nullptr ? *source.window : WindowOps{};
  out.display = source.display != nullptr ? *source.display : DisplayOps{};
  out.sound = source.sound != nullptr ? *source.sound : SoundOps{};
  if (out.driver.name == nullptr) out.driver.name = "";
  Fill(out.driver.callFails, &NeverFails);
  Fill(out.driver.shutdown, &Nothing);
  Fill(out.driver.available, &AlwaysAvailable);
  Fill(out.driver.stepReady, &AlwaysReady);
  Fill(out.driver.setStartScreen, &NoStartScreen);
  WindowOps& w = out.window;
  Fill(w.pumpEvents, &Nothing);
  Fill(w.messageBox, &NoMessageBox);
  Fill(w.screenSize, &NeutralScreenSize);
  Fill(w.screenDepth, &NeutralScreenDepth);
  Fill(w.windowCreated, &NoWindowChange);
  Fill(w.windowShown, &NoWindowShown);
  Fill(w.windowDestroyed, &NoWindowChange);
  Fill(w.foregroundWindow, &NoForegroundWindow);
  Fill(w.padRumble, &NoRumble);
  Fill(w.addPadMapping, &AnyPadMapping);
  Fill(w.setWindowMode, &NoWindowMode);
  Fill(w.windowModeOn, &NoWindowModeOn);
  Fill(w.windowTitleChanged, &NoWindowChange);
  DisplayOps& d = out.display;
  Fill(d.pixelLayout, &Layout565);
  Fill(d.surfacePitch, &PackedPitch);
  Fill(d.videoMemory, &NoVideoMemory);
  Fill(d.setDisplayMode, &AnyDisplayMode);
  Fill(d.presentScreen, &NoPresentScreen);
  Fill(d.presentFlip, &NoPresentFlip);
  Fill(d.takeSurfacesLost, &NeverLost);
  Fill(d.presentDirect, &NoPresentDirect);
  Fill(d.setVSync, &NoVSync);
  SoundOps& s = out.sound;
  Fill(s.openDevice, &NoDevice);
  Fill(s.closeDevice, &Nothing);
  Fill(s.lockDevice, &Nothing);
  Fill(s.unlockDevice, &Nothing);
  out.driver.window = &out.window;
  out.driver.display = &out.display;
  out.driver.sound = &out.sound;
}

// The completed copy of each table ever set or registered, by the table's address.
const Driver& CompletedCopy(const Driver* source) {
  static std::map<const Driver*, std::unique_ptr<Completed>> copies;
  std::unique_ptr<Completed>& copy = copies[source];
  if (copy == nullptr) copy = std::make_unique<Completed>();
  Complete(*source, *copy);
  return copy->driver;
}

struct Registry {
  std::vector<const Driver*> inOrder;  // completed copies, in the order their names came
  const Driver* active = nullptr;
  const Driver* chosen = nullptr;      // the program's default, once one was found
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

const Driver* FirstAvailable(const std::vector<const Driver*>& drivers) {
  for (const Driver* driver : drivers) {
    if (driver->available()) return driver;
  }
  return nullptr;
}

// The driver VANTOR_DRIVER names when it is registered and can run; else the first registered one
// that can, with one line saying why the setting was passed over.
const Driver* ChooseDefault(const std::vector<const Driver*>& drivers) {
  const Driver* first = FirstAvailable(drivers);
  if (first == nullptr) return nullptr;
  const std::vector<std::string_view> names = DriverNames();
  const int named = ChosenSetting("VANTOR_DRIVER", names, "a driver", first->name);
  if (named < 0) return first;
  const Driver* driver = drivers[static_cast<std::size_t>(named)];
  if (driver->available()) return driver;
  static bool said = false;
  if (!said) {
    said = true;
    std::fprintf(stderr, "vantor: VANTOR_DRIVER=%s names a driver that cannot run here; using %s\n", driver->name,
                 first->name);
  }
  return first;
}

// The program's default, or one that does nothing while no driver that can run is registered.
const Driver& DefaultDriver() {
  Registry& registry = TheRegistry();
  if (registry.chosen == nullptr) registry.chosen = ChooseDefault(registry.inOrder);
  if (registry.chosen != nullptr) return *registry.chosen;
  static const Driver none{.name = "none"};
  return CompletedCopy(&none);
}

}  // namespace

bool RegisterDriver(const Driver* driver) {
  if (driver == nullptr || driver->name == nullptr || *driver->name == '\0') return false;
  Registry& registry = TheRegistry();
  const Driver& copy = CompletedCopy(driver);
  for (const Driver*& known : registry.inOrder) {
    if (std::string_view(known->name) == copy.name) {
      if (registry.chosen == known) registry.chosen = &copy;
      if (registry.active == known) registry.active = &copy;
      known = &copy;
      return true;
    }
  }
  registry.inOrder.push_back(&copy);
  return true;
}

std::vector<std::string_view> DriverNames() {
  std::vector<std::string_view> names;
  for (const Driver* driver : TheRegistry().inOrder) names.emplace_back(driver->name);
  return names;
}

const Driver* FindDriver(std::string_view name) {
  for (const Driver* driver : TheRegistry().inOrder) {
    if (driver->name == name) return driver;
  }
  return nullptr;
}

bool UseDriver(std::string_view name) {
  const Driver* driver = FindDriver(name);
  if (driver == nullptr) return false;
  TheRegistry().active = driver;
  return true;
}

const Driver& ActiveDriver() {
  Registry& registry = TheRegistry();
  return registry.active != nullptr ? *registry.active : DefaultDriver();
}

void SetDriver(const Driver* driver) { TheRegistry().active = driver != nullptr ? &CompletedCopy(driver) : nullptr; }

}  // namespace vantor::platform
