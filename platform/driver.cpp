// Which driver answers the core's questions, and the neutral answers for the entries a driver
// leaves empty. Every table the core sees is a completed copy, kept at a fixed address for as long
// as the program runs, so a test may wrap the active table and set the wrapper in its place.
#include "platform/driver.h"

#include <map>
#include <memory>

#include "platform/driver_table_internal.h"
#include "platform/sound_driver.h"

namespace vantor::platform {
namespace {

bool NeverFails(std::string_view, std::int32_t&) { return false; }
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

void Layout565(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) {
  red = 0xF800;
  green = 0x07E0;
  blue = 0x001F;
}
std::int32_t PackedPitch(std::int32_t width) { return width * 2; }
bool NoVideoMemory() { return false; }
bool AnyDisplayMode(HWND, std::int32_t, std::int32_t, std::int32_t) { return true; }
void NoPresentScreen(HWND, const PixelBuffer&, const RECT&) {}
void NoPresentFlip(HWND, const PixelBuffer&) {}
bool NeverLost() { return false; }
bool NoPresentDirect(HWND, const PixelBuffer&, std::int32_t, std::int32_t, const RECT&) { return false; }
bool NoVSync(HWND, bool) { return false; }

bool NoDevice(std::uint32_t&) { return false; }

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
  WindowOps& w = out.window;
  Fill(w.pumpEvents, &Nothing);
  Fill(w.messageBox, &NoMessageBox);
  Fill(w.screenSize, &NeutralScreenSize);
  Fill(w.screenDepth, &NeutralScreenDepth);
  Fill(w.windowCreated, &NoWindowChange);
  Fill(w.windowShown, &NoWindowShown);
  Fill(w.windowDestroyed, &NoWindowChange);
  Fill(w.foregroundWindow, &NoForegroundWindow);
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
  std::map<std::string_view, const Driver*> byName;  // completed copies
  const Driver* active = nullptr;
  bool builtInsRegistered = false;
};

Registry& TheRegistry() {
  static Registry registry;
  if (!registry.builtInsRegistered) {
    registry.builtInsRegistered = true;
    for (const Driver* builtIn : BuiltInDrivers()) {
      if (builtIn != nullptr) registry.byName[builtIn->name] = &CompletedCopy(builtIn);
    }
  }
  return registry;
}

bool KnownName(std::string_view name) {
  for (std::string_view known : DriverNames()) {
    if (known == name) return true;
  }
  return false;
}

// The program's default: the built-in driver DefaultDriverName() names, or one that does nothing
// when the program has none.
const Driver& DefaultDriver() {
  static const Driver* chosen = [] {
    if (const Driver* found = FindDriver(DefaultDriverName())) return found;
    static const Driver none{"none", nullptr, nullptr, nullptr, nullptr, nullptr};
    return &CompletedCopy(&none);
  }();
  return *chosen;
}

}  // namespace

bool RegisterDriver(const Driver* driver) {
  if (driver == nullptr || driver->name == nullptr || !KnownName(driver->name)) return false;
  Registry& registry = TheRegistry();
  const Driver& copy = CompletedCopy(driver);
  registry.byName[copy.name] = &copy;
  return true;
}

const Driver* FindDriver(std::string_view name) {
  Registry& registry = TheRegistry();
  const auto found = registry.byName.find(name);
  return found != registry.byName.end() ? found->second : nullptr;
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
