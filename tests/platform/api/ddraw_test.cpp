// The DirectDraw stand-in on the simulated driver: surfaces in memory, the windowed copy onto the
// screen, the full-screen flip chain, device contexts, lost surfaces and injected failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/api/ddraw.h"
#include "platform/api/ddraw_internal.h"
#include "platform/api/device_context.h"
#include "platform/sim/sim.h"
#include "platform/api/window_system.h"
#include "tests/support/sim_fixture.h"

namespace {

using vantor::platform::LiveSurfaceCount;
using vantor::platform::SurfacePixels;

// Leaves every message to the default handling, because the tests need the window only as a handle
// to give to DirectDraw.
LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

// Owns a window, the DirectDraw object and up to two surfaces. A test picks StartWindowed or
// StartFullScreen to fill front_, and whatever is in front_ and back_ at the end is released by
// TearDown. A test that releases one of them itself must set the pointer to null, or it would be
// released twice.
class DirectDrawTest : public vantor::test::SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PlainProc;
    windowClass.lpszClassName = "DirectDrawTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    window_ = CreateWindowExA(0, "DirectDrawTest", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd_, nullptr), DD_OK);
  }
  // Runs even when an assertion stopped SetUp, hence the null checks. The surfaces go before the
  // object that made them, and the count is taken before the base class tears down the simulation.
  void TearDown() override {
    if (back_ != nullptr) back_->Release();
    if (front_ != nullptr) front_->Release();
    if (dd_ != nullptr) dd_->Release();
    EXPECT_EQ(LiveSurfaceCount(), 0) << "every surface made was released";
    SimTest::TearDown();
  }

  // CreateSurface refuses a description whose dwSize is wrong, so every description starts here;
  // the fields not named by the arguments stay zero.
  static DDSURFACEDESC Description(DWORD flags, DWORD caps) {
    DDSURFACEDESC d{};
    d.dwSize = kSurfaceDescriptionSize;
    d.dwFlags = flags;
    d.ddsCaps.dwCaps = caps;
    return d;
  }
  // The caller owns the one reference returned and either stores it in back_ or releases it. The
  // result is null if the creation failed, which is also recorded as a test failure.
  IDirectDrawSurface* Offscreen(DWORD width, DWORD height) {
    DDSURFACEDESC d = Description(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN);
    d.dwWidth = width;
    d.dwHeight = height;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd_->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
  }
  // The cooperative level has to come first, as CreateSurface is refused without one. Anything set
  // on the simulated screen, such as its size or layout, is set before this call.
  void StartWindowed() {
    ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
    DDSURFACEDESC d = Description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
    ASSERT_EQ(dd_->CreateSurface(&d, &front_, nullptr), DD_OK);
  }
  // The order is fixed: the display mode needs the exclusive level, and the flip chain needs full
  // screen. GetAttachedSurface adds a reference, so back_ is released separately from front_
  // although both belong to one chain.
  void StartFullScreen(DWORD width, DWORD height) {
    ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(dd_->SetDisplayMode(width, height, 16), DD_OK);
    DDSURFACEDESC d = Description(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                  DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    d.dwBackBufferCount = 1;
    ASSERT_EQ(dd_->CreateSurface(&d, &front_, nullptr), DD_OK);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    ASSERT_EQ(front_->GetAttachedSurface(&caps, &back_), DD_OK);
  }
  // Writes straight to the surface's memory without locking it. Row(y) follows the pitch and the
  // loop stops at the width, so any padding at the end of a row is left as it was.
  static void FillSurface(IDirectDrawSurface* s, std::uint16_t value) {
    const vantor::platform::PixelBuffer p = SurfacePixels(s);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) p.Row(y)[x] = value;
    }
  }

  HWND window_ = nullptr;
  IDirectDraw* dd_ = nullptr;
  IDirectDrawSurface* front_ = nullptr;
  IDirectDrawSurface* back_ = nullptr;
};

TEST_F(DirectDrawTest, WindowedPrimaryIsTheScreenAndOffscreenTakesTheDriversPitch) {
  vantor::sim::SetScreen(800, 600);
  // Surfaces 100 pixels wide get rows of 256 bytes instead of the 200 their pixels need. The
  // primary is 800 wide and keeps 800 * 2 = 1600, so the two pitches checked below come from
  // different rules.
  vantor::sim::SetSurfacePitch(100, 256);
  StartWindowed();
  back_ = Offscreen(100, 50);
  ASSERT_NE(back_, nullptr);

  DDSURFACEDESC d = Description(DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT, 0);
  front_->GetSurfaceDesc(&d);
  EXPECT_EQ(d.dwWidth, 800u);
  EXPECT_EQ(d.dwHeight, 600u);
  EXPECT_EQ(d.lPitch, 1600);
  EXPECT_EQ(d.ddsCaps.dwCaps, DDSCAPS_PRIMARYSURFACE);
  back_->GetSurfaceDesc(&d);
  EXPECT_EQ(d.dwWidth, 100u);
  EXPECT_EQ(d.dwHeight, 50u);
  EXPECT_EQ(d.lPitch, 256);
  EXPECT_EQ(d.ddsCaps.dwCaps, DDSCAPS_OFFSCREENPLAIN);
  EXPECT_EQ(d.ddpfPixelFormat.dwRGBBitCount, 16u);
  EXPECT_EQ(d.ddpfPixelFormat.dwRBitMask, 0xF800u);
  EXPECT_EQ(d.ddpfPixelFormat.dwGBitMask, 0x07E0u);
  EXPECT_EQ(d.ddpfPixelFormat.dwBBitMask, 0x001Fu);
}

// Surfaces' pixels start on a cache line, so that rows whose offset is a multiple of 64 bytes
// (every row at the usual widths) split no line under the vector routines; the pitch stays the
// driver's, and a surface made where a dirty one was freed still starts black.
struct SurfaceCase {
  DWORD width, height;
  std::int32_t driverPitch;  // 0: the driver's own
  LONG pitch;
};

// GoogleTest finds this by its name and argument type and uses it to describe the parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " pitch " << c.pitch; }

class SurfaceMemory : public DirectDrawTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceMemory, StartsOnACacheLineWithTheDriversPitchAndBlack) {
  const SurfaceCase& c = GetParam();
  vantor::sim::SetScreen(800, 600);
  // The pitch is set per width and must be in place before the surface is made. Cases with 0 skip
  // it and expect two bytes per pixel with no rounding up, as 33 pixels give 66 bytes.
  if (c.driverPitch != 0) vantor::sim::SetSurfacePitch(static_cast<std::int32_t>(c.width), c.driverPitch);
  StartWindowed();
  IDirectDrawSurface* dirty = Offscreen(c.width, c.height);
  ASSERT_NE(dirty, nullptr);
  // The white surface is freed just before one of the same size is made, so the allocator is
  // likely to hand out the same memory. Black pixels then show that creation clears it.
  FillSurface(dirty, 0xFFFF);
  dirty->Release();

  back_ = Offscreen(c.width, c.height);
  ASSERT_NE(back_, nullptr);
  const vantor::platform::PixelBuffer p = SurfacePixels(back_);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p.pixels) % 64, 0u);
  EXPECT_EQ(p.pitch, c.pitch);
  bool black = true;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) black = black && p.Row(y)[x] == 0;
  }
  EXPECT_TRUE(black);
}

INSTANTIATE_TEST_SUITE_P(Table, SurfaceMemory,
                         ::testing::Values(SurfaceCase{1, 1, 0, 2}, SurfaceCase{33, 3, 0, 66},
                                           SurfaceCase{100, 50, 256, 256}, SurfaceCase{800, 500, 0, 1600}));

TEST_F(DirectDrawTest, LayoutFiveFiveFiveGivesItsMasks) {
  // Set before the primary is made, so that the surface is described with this layout. Green has
  // five bits here, not six, which moves the red mask down by one bit.
  vantor::sim::SetPixelLayout(vantor::sim::PixelLayout::k555);
  StartWindowed();
  DDSURFACEDESC d = Description(0, 0);
  front_->GetSurfaceDesc(&d);
  EXPECT_EQ(d.ddpfPixelFormat.dwRBitMask, 0x7C00u);
  EXPECT_EQ(d.ddpfPixelFormat.dwGBitMask, 0x03E0u);
  EXPECT_EQ(d.ddpfPixelFormat.dwBBitMask, 0x001Fu);
}

// The right and bottom edges of expectedArea are exclusive, as is usual for a RECT: 100 columns
// from 109 end at 209.
struct BltCase {
  const char* name;
  int x, y;                 // where the 100 × 50 source goes on a 800 × 600 screen
  RECT expectedArea;        // the part of the screen that changes
};
void PrintTo(const BltCase& c, std::ostream* os) { *os << c.name; }

class BltFastTest : public DirectDrawTest, public ::testing::WithParamInterface<BltCase> {};

TEST_P(BltFastTest, LandsAtTheScreenPointClippedToTheScreen) {
  const BltCase& c = GetParam();
  vantor::sim::SetScreen(800, 600);
  vantor::sim::SetSurfacePitch(100, 256);  // padding must never reach the screen
  StartWindowed();
  back_ = Offscreen(100, 50);
  const vantor::platform::PixelBuffer src = SurfacePixels(back_);
  for (int y = 0; y < 50; ++y) {
    // A row of 256 bytes holds 128 pixels, so the last 28 are padding and get a marker. The real
    // pixels run from 1 to 49 * 100 + 99 + 1 = 5000, each different and none equal to the marker
    // or to the 0 of an untouched screen.
    for (int x = 0; x < 128; ++x) src.Row(y)[x] = x < 100 ? static_cast<std::uint16_t>(y * 100 + x + 1) : 0xDEAD;
  }

  // Negative positions travel as large DWORD values and must be read back as signed ones for
  // clipping at the left and top.
  ASSERT_EQ(front_->BltFast(static_cast<DWORD>(c.x), static_cast<DWORD>(c.y), back_, nullptr, DDBLTFAST_WAIT), DD_OK);

  const auto& presents = vantor::sim::Presents();
  ASSERT_EQ(presents.size(), 1u);
  EXPECT_FALSE(presents[0].flip);
  EXPECT_EQ(presents[0].window, window_);
  EXPECT_EQ(presents[0].area.left, c.expectedArea.left);
  EXPECT_EQ(presents[0].area.top, c.expectedArea.top);
  EXPECT_EQ(presents[0].area.right, c.expectedArea.right);
  EXPECT_EQ(presents[0].area.bottom, c.expectedArea.bottom);
  const auto& screen = vantor::sim::Screen();
  ASSERT_EQ(screen.width, 800);
  ASSERT_EQ(screen.height, 600);
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      const bool inside = x >= c.expectedArea.left && x < c.expectedArea.right && y >= c.expectedArea.top &&
                          y < c.expectedArea.bottom;
      // Going back from the screen to the source checks which part was clipped and not only its
      // size. With the source at (-30, -20), the screen's corner shows source pixel (30, 20),
      // whose value is 20 * 100 + 30 + 1 = 2031.
      const std::uint16_t want = inside ? static_cast<std::uint16_t>((y - c.y) * 100 + (x - c.x) + 1) : 0;
      ASSERT_EQ(screen.At(x, y), want) << "at (" << x << ", " << y << ")";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, BltFastTest,
                         ::testing::Values(BltCase{"Inside", 109, 145, {109, 145, 209, 195}},
                                           BltCase{"Origin", 0, 0, {0, 0, 100, 50}},
                                           BltCase{"OffLeftAndTop", -30, -20, {0, 0, 70, 30}},
                                           BltCase{"OffRightAndBottom", 760, 580, {760, 580, 800, 600}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(DirectDrawTest, BltFastEntirelyOffTheScreenWritesNothing) {
  vantor::sim::SetScreen(800, 600);
  StartWindowed();
  back_ = Offscreen(100, 50);
  FillSurface(back_, 0x1234);
  // The first three touch an edge without overlapping: a source 100 wide at -100 ends at the
  // exclusive column 0. At 0x7FFFFFFF the right edge x + 100 does not fit a signed 32-bit integer,
  // so clipping must not be fooled by wrapping.
  for (const auto& [x, y] : {std::pair{800, 0}, std::pair{0, 600}, std::pair{-100, 0}, std::pair{0x7FFFFFFF, 5}}) {
    EXPECT_EQ(front_->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), back_, nullptr, DDBLTFAST_WAIT), DD_OK);
  }
  // A blit with nothing left after clipping succeeds but must not be recorded as a present.
  EXPECT_TRUE(vantor::sim::Presents().empty());
}

TEST_F(DirectDrawTest, FullScreenFlipChainSwapsBuffersAndShowsTheFrame) {
  StartFullScreen(320, 200);
  ASSERT_EQ(vantor::sim::DisplayModes().size(), 1u);
  EXPECT_EQ(vantor::sim::DisplayModes()[0].width, 320);
  EXPECT_EQ(vantor::sim::DisplayModes()[0].height, 200);
  EXPECT_EQ(vantor::sim::DisplayModes()[0].bitsPerPixel, 16);

  DDSURFACEDESC d = Description(0, 0);
  back_->GetSurfaceDesc(&d);
  EXPECT_EQ(d.dwWidth, 320u);
  EXPECT_EQ(d.dwHeight, 200u);
  EXPECT_NE(d.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER, 0u);

  // Three frames are the fewest that show two buffers taking turns: the second address must differ
  // from the first, and the third must equal it.
  void* addresses[3];
  for (int frame = 0; frame < 3; ++frame) {
    DDSURFACEDESC lock = Description(0, 0);
    ASSERT_EQ(back_->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    addresses[frame] = lock.lpSurface;
    auto* pixels = static_cast<std::uint16_t*>(lock.lpSurface);
    // A different value per frame, so the check after the flip cannot pass on an older frame.
    // back_ keeps naming the back buffer although the memory behind it changes with every flip.
    pixels[0] = static_cast<std::uint16_t>(0x100 + frame);
    back_->Unlock(nullptr);
    ASSERT_EQ(front_->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(vantor::sim::Screen().At(0, 0), 0x100 + frame) << "the frame just drawn is on show";
    EXPECT_EQ(vantor::sim::Presents().back().window, window_);
    EXPECT_TRUE(vantor::sim::Presents().back().flip);
  }
  EXPECT_NE(addresses[0], addresses[1]) << "each lock gives the buffer not on show";
  EXPECT_EQ(addresses[0], addresses[2]);
}

TEST_F(DirectDrawTest, AttachedSurfaceIsReferencedSoTwoReleasesBalance) {
  StartFullScreen(64, 48);
  EXPECT_EQ(LiveSurfaceCount(), 2);
  // The back buffer has two references, the chain's and the one from GetAttachedSurface. Releasing
  // the second leaves the surface alive, and releasing the front buffer then frees both.
  EXPECT_EQ(back_->Release(), 1u) << "the chain still holds the back buffer";
  back_ = nullptr;
  EXPECT_EQ(LiveSurfaceCount(), 2);
  EXPECT_EQ(front_->Release(), 0u);
  front_ = nullptr;
  EXPECT_EQ(LiveSurfaceCount(), 0);
}

TEST_F(DirectDrawTest, DisplayModeAndExclusiveLevelAreChecked) {
  // The same size and depth are accepted at the end of this test, so the missing exclusive level
  // is the only reason for this refusal.
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(dd_->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
  EXPECT_EQ(dd_->SetCooperativeLevel(window_, 0x4), DDERR_INVALIDPARAMS);
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
  // Minus values arrive as huge DWORDs and have to be refused just like zero. The list also pairs
  // a good width with a bad height and the reverse, so both sides need their own check.
  for (const auto& [w, h] : {std::pair{0, 480}, std::pair{640, 0}, std::pair{-1, -1}, std::pair{640, -480}}) {
    EXPECT_EQ(dd_->SetDisplayMode(static_cast<DWORD>(w), static_cast<DWORD>(h), 16), DDERR_INVALIDMODE)
        << w << " x " << h;
  }
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 32), DDERR_INVALIDMODE);
  // Refused requests must leave no trace; the simulation records only modes that were really set.
  EXPECT_TRUE(vantor::sim::DisplayModes().empty());
  EXPECT_EQ(dd_->SetDisplayMode(640, 480, 16), DD_OK);
}

TEST_F(DirectDrawTest, SurfacesNeedACooperativeLevelAndOnePrimary) {
  DDSURFACEDESC d = Description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
  EXPECT_EQ(dd_->CreateSurface(&d, &front_, nullptr), DDERR_NOCOOPERATIVELEVELSET);
  // The out pointer is still null after the refusal, so StartWindowed below can fill front_
  // without losing a surface.
  EXPECT_EQ(front_, nullptr);
  StartWindowed();
  IDirectDrawSurface* second = nullptr;
  EXPECT_EQ(dd_->CreateSurface(&d, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
  // A primary already exists at this point, so getting DDERR_INVALIDPARAMS shows that the size is
  // checked before the existing primary is.
  d.dwSize = 100;
  EXPECT_EQ(dd_->CreateSurface(&d, &second, nullptr), DDERR_INVALIDPARAMS);
  DDSURFACEDESC flip = Description(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                                   DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX);
  flip.dwBackBufferCount = 1;
  // The primary is released first so that its existence cannot be the reason the flip chain is
  // refused. What remains is the windowed level set by StartWindowed.
  front_->Release();
  front_ = nullptr;
  EXPECT_EQ(dd_->CreateSurface(&flip, &second, nullptr), DDERR_NOEXCLUSIVEMODE) << "a flip chain needs full screen";
  EXPECT_EQ(second, nullptr);
}

TEST_F(DirectDrawTest, VideoMemoryIsGivenOnlyWhenTheDeviceHasIt) {
  ASSERT_EQ(dd_->SetCooperativeLevel(window_, DDSCL_NORMAL), DD_OK);
  DDSURFACEDESC d = Description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY);
  // Asking for video memory by name fails when the device has none, instead of falling back to
  // system memory.
  EXPECT_EQ(dd_->CreateSurface(&d, &front_, nullptr), DDERR_OUTOFVIDEOMEMORY);
  vantor::sim::SetVideoMemory(true);
  ASSERT_EQ(dd_->CreateSurface(&d, &front_, nullptr), DD_OK);
  // Offscreen does not ask for video memory, yet the surface is expected to report it: once the
  // device has it, plain surfaces are placed there too.
  back_ = Offscreen(10, 10);
  DDSURFACEDESC got = Description(0, 0);
  front_->GetSurfaceDesc(&got);
  EXPECT_EQ(got.ddsCaps.dwCaps, DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY);
  back_->GetSurfaceDesc(&got);
  EXPECT_EQ(got.ddsCaps.dwCaps, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY);
}

TEST_F(DirectDrawTest, DeviceContextTargetsTheSurfaceAndIsRefusedWhileLocked) {
  StartWindowed();
  back_ = Offscreen(40, 30);
  DDSURFACEDESC lock = Description(0, 0);
  ASSERT_EQ(back_->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
  // Starts as a non-null value so that the check below can tell that a refused GetDC clears the
  // handle and does not just leave it alone.
  HDC dc = reinterpret_cast<HDC>(1);
  const HRESULT refused = back_->GetDC(&dc);
  EXPECT_LT(refused, 0);
  EXPECT_EQ(dc, nullptr);
  back_->Unlock(nullptr);

  ASSERT_EQ(back_->GetDC(&dc), DD_OK);
  const vantor::platform::DeviceContext* context = vantor::platform::FindDeviceContext(dc);
  ASSERT_NE(context, nullptr);
  // The context draws into the surface's own memory and not into a copy, so the addresses must be
  // equal.
  EXPECT_EQ(context->target.pixels, SurfacePixels(back_).pixels);
  EXPECT_EQ(context->target.width, 40);
  EXPECT_EQ(context->target.height, 30);
  EXPECT_EQ(context->target.redMask, 0xF800u);
  // Lock and GetDC exclude each other in both directions: the lock above blocked the context, and
  // now the context blocks the lock.
  EXPECT_EQ(back_->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY) << "the context holds the pixels";
  EXPECT_EQ(back_->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(vantor::platform::FindDeviceContext(dc), nullptr);
  // The Lock refused above must not have left the surface marked as locked, so there is nothing to
  // unlock.
  EXPECT_EQ(back_->Unlock(nullptr), DDERR_NOTLOCKED);
}

TEST_F(DirectDrawTest, LostSurfacesRefuseUntilRestored) {
  StartWindowed();
  back_ = Offscreen(8, 8);
  FillSurface(back_, 0x7777);
  EXPECT_EQ(front_->IsLost(), DD_OK);
  vantor::sim::LoseSurfaces();
  // The loss hits both surfaces at once and is noticed by any call that needs their pixels, not
  // only by IsLost.
  EXPECT_EQ(front_->BltFast(0, 0, back_, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(front_->IsLost(), DDERR_SURFACELOST);
  EXPECT_EQ(back_->IsLost(), DDERR_SURFACELOST);
  DDSURFACEDESC lock = Description(0, 0);
  EXPECT_EQ(back_->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
  EXPECT_EQ(front_->Restore(), DD_OK);
  EXPECT_EQ(front_->IsLost(), DD_OK);
  EXPECT_EQ(back_->IsLost(), DDERR_SURFACELOST) << "separate surfaces are restored one by one";
  EXPECT_EQ(back_->Restore(), DD_OK);
  // The surface was filled with 0x7777 before the loss. Restore brings back the memory but not the
  // picture, so a caller has to draw again.
  EXPECT_EQ(SurfacePixels(back_).pixels[0], 0) << "restored memory starts cleared";
  // The copy needs both ends, so it works only now that the source has been restored as well as
  // the primary.
  EXPECT_EQ(front_->BltFast(0, 0, back_, nullptr, DDBLTFAST_WAIT), DD_OK);
}

TEST_F(DirectDrawTest, FlipChainIsRestoredAsAWhole) {
  StartFullScreen(32, 32);
  vantor::sim::LoseSurfaces();
  EXPECT_EQ(front_->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  // Only the front buffer is restored by name, and the back buffer comes back with it, unlike the
  // separate surfaces of the windowed case.
  EXPECT_EQ(front_->Restore(), DD_OK);
  EXPECT_EQ(back_->IsLost(), DD_OK);
  EXPECT_EQ(front_->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

// The call is the name under which the simulation counts and fails an entry point. The functions
// are plain pointers, so the lambdas in the table cannot capture and get the fixture's objects as
// arguments.
struct FailureCase {
  const char* call;
  HRESULT (*invoke)(IDirectDraw* dd, IDirectDrawSurface* front, IDirectDrawSurface* back);
  void (*cleanUp)(IDirectDrawSurface* back) = nullptr;  // undoes what the refused call left
};
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.call; }

class InjectedFailureTest : public DirectDrawTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(InjectedFailureTest, EveryEntryPointAsksOnceAndGivesTheInjectedResult) {
  StartFullScreen(16, 16);
  // Must differ from whatever the calls return without an injected failure, or the last check
  // would mean nothing.
  constexpr HRESULT kInjected = static_cast<HRESULT>(0x88760064u);
  // StartFullScreen has already used some of these entry points, so the count is compared with its
  // value now and not with zero.
  const int before = vantor::sim::CallCount(GetParam().call);
  vantor::sim::FailCall(GetParam().call, kInjected, 1);
  EXPECT_EQ(GetParam().invoke(dd_, front_, back_), kInjected);
  // A refused call is counted too, and exactly once, so each invoke may use the entry point it
  // names only one time.
  EXPECT_EQ(vantor::sim::CallCount(GetParam().call), before + 1);
  // A refused Unlock or ReleaseDC leaves the surface held. The injected failure is used up by now,
  // so the same call succeeds here and the second invoke starts from a free surface.
  if (GetParam().cleanUp != nullptr) GetParam().cleanUp(back_);
  // Any other result will do, an ordinary error included, because only the end of the injected
  // failure is being tested.
  EXPECT_NE(GetParam().invoke(dd_, front_, back_), kInjected) << "the failure was for one call only";
}

// It lives outside the lambdas because two of them share it: invoke stores the handle, and cleanUp
// releases it after the refusal.
HDC dc_ = nullptr;  // the context the ReleaseDC case hands out

// Stands in for the fixture's Description, which is protected and so out of reach for the lambdas
// in the table.
DDSURFACEDESC SizedDescription() {
  DDSURFACEDESC d{};
  d.dwSize = kSurfaceDescriptionSize;
  return d;
}

// Each name must match the simulation's spelling exactly, since FailCall and CallCount find the
// entry point by that string.
const FailureCase kFailureCases[] = {
    {"IDirectDraw::SetCooperativeLevel",
     [](IDirectDraw* dd, IDirectDrawSurface*, IDirectDrawSurface*) {
       return dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
     }},
    {"IDirectDraw::SetDisplayMode",
     [](IDirectDraw* dd, IDirectDrawSurface*, IDirectDrawSurface*) { return dd->SetDisplayMode(16, 16, 16); }},
    {"IDirectDraw::CreateSurface",
     [](IDirectDraw* dd, IDirectDrawSurface*, IDirectDrawSurface*) {
       DDSURFACEDESC d = SizedDescription();
       d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
       d.dwWidth = d.dwHeight = 4;
       IDirectDrawSurface* s = nullptr;
       const HRESULT r = dd->CreateSurface(&d, &s, nullptr);
       // The second invoke is meant to succeed and then owns a surface. Without this release,
       // TearDown would count it as still live.
       if (s != nullptr) s->Release();
       return r;
     }},
    {"IDirectDrawSurface::GetAttachedSurface",
     [](IDirectDraw*, IDirectDrawSurface* front, IDirectDrawSurface*) {
       DDSCAPS caps{DDSCAPS_BACKBUFFER};
       IDirectDrawSurface* s = nullptr;
       const HRESULT r = front->GetAttachedSurface(&caps, &s);
       // A successful call adds a reference to the back buffer, which has to be given back here,
       // apart from the one the fixture keeps in back_.
       if (s != nullptr) s->Release();
       return r;
     }},
    {"IDirectDrawSurface::GetSurfaceDesc",
     [](IDirectDraw*, IDirectDrawSurface*, IDirectDrawSurface* back) {
       DDSURFACEDESC d = SizedDescription();
       return back->GetSurfaceDesc(&d);
     }},
    {"IDirectDrawSurface::Lock",
     [](IDirectDraw*, IDirectDrawSurface*, IDirectDrawSurface* back) {
       DDSURFACEDESC d = SizedDescription();
       const HRESULT r = back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
       // Unlocks only after a successful Lock; the refused one left nothing held, so this entry
       // needs no cleanUp.
       if (r == DD_OK) back->Unlock(nullptr);
       return r;
     }},
    {"IDirectDrawSurface::Unlock",
     [](IDirectDraw*, IDirectDrawSurface*, IDirectDrawSurface* back) {
       DDSURFACEDESC d = SizedDescription();
       // The lock makes the Unlock below valid, so the injected result is the only reason for it
       // to fail.
       back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
       return back->Unlock(nullptr);
     },
     [](IDirectDrawSurface* back) { back->Unlock(nullptr); }},
    {"IDirectDrawSurface::GetDC",
     [](IDirectDraw*, IDirectDrawSurface*, IDirectDrawSurface* back) {
       HDC dc = nullptr;
       const HRESULT r = back->GetDC(&dc);
       if (r == DD_OK) back->ReleaseDC(dc);
       return r;
     }},
    {"IDirectDrawSurface::ReleaseDC",
     [](IDirectDraw*, IDirectDrawSurface*, IDirectDrawSurface* back) {
       // GetDC is not the call being failed, so it gives a real context. The refused ReleaseDC
       // leaves that context open in dc_, and the surface would stay busy until cleanUp closes it.
       back->GetDC(&dc_);
       return back->ReleaseDC(dc_);
     },
     [](IDirectDrawSurface* back) { back->ReleaseDC(dc_); }},
    {"IDirectDrawSurface::Flip",
     [](IDirectDraw*, IDirectDrawSurface* front, IDirectDrawSurface*) { return front->Flip(nullptr, DDFLIP_WAIT); }},
    {"IDirectDrawSurface::IsLost",
     [](IDirectDraw*, IDirectDrawSurface* front, IDirectDrawSurface*) { return front->IsLost(); }},
    {"IDirectDrawSurface::Restore",
     [](IDirectDraw*, IDirectDrawSurface* front, IDirectDrawSurface*) { return front->Restore(); }},
    {"IDirectDrawSurface::BltFast",
     [](IDirectDraw*, IDirectDrawSurface* front, IDirectDrawSurface* back) {
       return front->BltFast(0, 0, back, nullptr, DDBLTFAST_WAIT);
     }},
};

// GoogleTest allows only letters, digits and underscores in these names, so the colons are
// removed: IDirectDraw::CreateSurface becomes IDirectDrawCreateSurface.
INSTANTIATE_TEST_SUITE_P(Calls, InjectedFailureTest, ::testing::ValuesIn(kFailureCases), [](const auto& param) {
  std::string name = param.param.call;
  std::erase(name, ':');
  return name;
});

TEST_F(DirectDrawTest, CreationCanBeMadeToFail) {
  // A second object beside the fixture's dd_, so it is released here; TearDown knows nothing of
  // it. The failure is set for one call, and the same request then succeeds.
  IDirectDraw* other = nullptr;
  vantor::sim::FailCall("DirectDrawCreate", DDERR_NODIRECTDRAWHW, 1);
  EXPECT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DDERR_NODIRECTDRAWHW);
  ASSERT_EQ(DirectDrawCreate(nullptr, &other, nullptr), DD_OK);
  other->Release();
}

}  // namespace
