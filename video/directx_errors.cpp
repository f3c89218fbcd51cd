// The table of display result codes and their debug-log lines.
//
// Codes are compared as 32-bit patterns: most of them lie above the largest signed value.
#include "video/directx_errors.h"
#include "video/directx_errors_internal.h"

#include "base/debugger.h"

namespace {

// One row of the lookup table: a result code and the text logged for it. The fields are filled by
// position from the braces in the table, so their order here must match the order of the values
// there. The text pointers refer to string literals, which live as long as the program, so they
// may be handed out and kept, and nobody frees them.
struct ErrorLine {
  // Unsigned on purpose: a literal such as 0x80004001u does not fit a signed 32-bit field, and
  // braces reject a constant that would be narrowed.
  std::uint32_t code;
  // General wording for the code, set in every row. It carries its own newline, so a new row has
  // to end its text with one too.
  const char* line;
  // What display setup logs when the full-screen primary surface is refused with this code, or
  // null for codes it logs nothing for.
  const char* primaryLine = nullptr;
};

// Builds a full result code from the number in its low 16 bits; the upper half, 0x8876, marks a
// DirectDraw failure. Display(450), for example, is 0x88760000 + 0x1C2 = 0x887601C2, the
// lost-surface code. The number must stay below 0x10000, or the sum would carry into the upper
// half and name a different kind of error.
constexpr std::uint32_t Display(std::uint32_t number) { return 0x88760000u + number; }

// Rows with two values leave primaryLine at its null default, which is how a code is marked as
// having no line of its own for display setup. Each code appears once; with a duplicate, the
// lookups would only ever reach the first row. The rows happen to be in ascending order within the
// Display group, but the lookups don't rely on it. Both lookups and the count take their extent
// from this array, so adding a row needs no other change here.
constexpr ErrorLine kLines[] = {
    {0x80004001u, "DirectX: Action not supported.\n"},
    {0x80004005u, "DirectX: Generic failure.\n"},
    {0x8007000Eu, "DirectX: DirectDraw does not have enough memory to perform the operation.\n", "<WinDX::CreateSurface> Out of Memory\n"},
    {0x80070057u, "DirectX: One or more of the parameters passed to the function are incorrect.\n", "<WinDX::CreateSurface> Invalid Params\n"},
    {Display(5), "DirectX: This object has already been initialized.\n"},
    {Display(10), "DirectX: The surface could not be attached to the requested surface.\n"},
    {Display(20), "DirectX: The surface could not be detached from the requested surface.\n"},
    {Display(40), "DirectX: No support is currently available for the requested operation.\n"},
    {Display(55), "DirectX: An exception was raised while the requested operation was carried out.\n"},
    {Display(90), "DirectX: Height of rectangle provided is not a multiple of reqd alignment.\n"},
    {Display(95), "DirectX: The requested primary surface does not match the primary surface that exists.\n", "<WinDX::CreateSurface> Incompatible Primary\n"},
    {Display(100), "DirectX: One or more of the capability bits passed are not valid.\n", "<WinDX::CreateSurface> Invalid Caps\n"},
    {Display(110), "DirectX: The clip list supplied is not supported.\n"},
    {Display(120), "DirectX: The display mode requested is not supported.\n"},
    {Display(130), "DirectX: The DirectDraw object passed is not valid.\n", "<WinDX::CreateSurface> Invalid Object\n"},
    {Display(145), "DirectX: The pixel format requested is not valid.\n", "<WinDX::CreateSurface> Invalid Pixel Format\n"},
    {Display(150), "DirectX: The rectangle provided is not valid.\n"},
    {Display(160), "DirectX: The operation cannot be done while one or more surfaces are locked.\n"},
    {Display(170), "DirectX: No 3D hardware or emulation is present.\n"},
    {Display(180),
     "DirectX: Operation could not be carried out because there is no alpha accleration hardware present or "
     "available.\n", "<WinDX::CreateSurface> No Alpha HW\n"},
    {Display(205), "DirectX: No clip list is available.\n"},
    {Display(210), "DirectX: The operation needs color conversion hardware, which is not present or available.\n"},
    {Display(212),
     "DirectX: Create function called without DirectDraw object method SetCooperativeLevel being called.\n", "<WinDX::CreateSurface> No Cooperate Level Set\n"},
    {Display(215), "DirectX: Surface doesn't currently have a color key\n"},
    {Display(220), "DirectX: The operation needs color key hardware, which is not present or available.\n"},
    {Display(225), "DirectX: The operation needs exclusive mode, which this application does not hold.\n", "<WinDX::CreateSurface> No Exclusive Mode\n"},
    {Display(230), "DirectX: The hardware cannot flip visible surfaces.\n", "<WinDX::CreateSurface> No Flip HW\n"},
    {Display(240), "DirectX: There is no GDI present.\n"},
    {Display(250), "DirectX: The operation needs mirroring hardware, which is not present or available.\n"},
    {Display(255), "DirectX: The requested item was not found.\n"},
    {Display(260), "DirectX: The operation needs overlay hardware, which is not present or available.\n"},
    {Display(280), "DirectX: The operation needs raster operation hardware, which is not present or available.\n"},
    {Display(290), "DirectX: The operation needs rotation hardware, which is not present or available.\n"},
    {Display(310), "DirectX: The operation needs stretching hardware, which is not present or available.\n"},
    {Display(316), "DirectX: The surface is not a 4-bit palette surface, which the operation needs.\n"},
    {Display(317), "DirectX: The surface is not a 4-bit color-indexed surface, which the operation needs.\n"},
    {Display(320), "DirectX: The surface is not an 8-bit palette surface, which the operation needs.\n"},
    {Display(330), "DirectX: The operation needs texture mapping hardware, which is not present or available.\n"},
    {Display(335),
     "DirectX: The operation needs vertical blank synchronization hardware, which is not present or available.\n"},
    {Display(340), "DirectX: The operation needs Z-buffer hardware, which is not present or available.\n", "<WinDX::CreateSurface> No Z-Buffer HW\n"},
    {Display(350), "DirectX: The hardware cannot order overlay surfaces by depth.\n"},
    {Display(360), "DirectX: The hardware the operation needs has already been given out.\n"},
    {Display(380), "DirectX: DirectDraw does not have enough memory to perform the operation.\n", "<WinDX::CreateSurface> Out Of Video Memory\n"},
    {Display(382), "DirectX: The hardware cannot clip overlays.\n"},
    {Display(384), "DirectX: Can only have ony color key active at one time for overlays.\n"},
    {Display(387), "DirectX: The palette is in use by another thread and cannot be reached.\n"},
    {Display(400), "DirectX: No source color key has been set for the surface.\n"},
    {Display(410), "DirectX: The surface is already attached to the surface it is being attached to.\n"},
    {Display(420), "DirectX: The surface already depends on the surface it is being made dependent on.\n"},
    {Display(430), "DirectX: The surface cannot be reached because another thread is using it.\n"},
    {Display(440), "DirectX: Access to the surface was refused when it was to be locked.\n"},
    {Display(450),
     "DirectX: Access to this surface is being refused because the surface memory is gone. The DirectDrawSurface "
     "object representing this surface should have Restore called on it.\n"},
    {Display(460), "DirectX: The surface to be detached is not attached.\n"},
    {Display(470), "DirectX: The height requested is too large.\n"},
    {Display(480), "DirectX: Size requested by DirectDraw is too large --\tthe individual height and width are OK.\n"},
    {Display(490), "DirectX: The width requested is too large.\n"},
    {Display(510), "DirectX: The pixel format requested is not supported.\n"},
    {Display(520), "DirectX: The color mask requested is not supported.\n"},
    {Display(537), "DirectX: A vertical blank is in progress.\n"},
    {Display(540),
     "DirectX: Informs DirectDraw that the previous Blt which is transfering information to or from this Surface is "
     "incomplete.\n"},
    {Display(561), "DirectX: The driver identifier passed to DirectDrawCreate is not valid.\n"},
    {Display(562), "DirectX: A DirectDraw object already exists for this process.\n"},
    {Display(563), "DirectX: No DirectDraw hardware is present or available.\n", "<WinDX::CreateSurface> No Direct Draw HW\n"},
    {Display(564), "DirectX: This process already has created a primary surface.\n", "<WinDX::CreateSurface> Primary Surface Already Exists\n"},
    {Display(565), "DirectX: Software emulation of the requested operation is not available.\n", "<WinDX::CreateSurface> No Emulation\n"},
    {Display(566), "DirectX: The region given for the clip list is too small.\n"},
    {Display(567), "DirectX: The clipper is watching a window, so its clip list cannot be set.\n"},
    {Display(568), "DirectX: No clipper is attached to the surface.\n"},
    {Display(569), "DirectX: The operation needs a window, and none has been given.\n"},
    {Display(570), "DirectX: The window has been subclassed, so its state cannot be put back.\n"},
    {Display(571), "DirectX: A window is already set for the cooperative level and cannot be changed now.\n"},
    {Display(572), "DirectX: No palette is attached to the surface.\n"},
    {Display(573), "DirectX: There is no hardware for 16-color or 256-color palettes.\n"},
    {Display(574), "DirectX: BltFast cannot be used on a surface that has a clipper attached.\n"},
    {Display(575), "DirectX: The operation needs blitting hardware, which is not present or available.\n"},
    {Display(576), "DirectX: The operation needs DirectDraw raster operation hardware, which is not available.\n"},
    {Display(577), "DirectX: The overlay is not visible, so its position cannot be read.\n"},
    {Display(578), "DirectX: The overlay has no destination set.\n"},
    {Display(579), "DirectX: The position given for the overlay is not valid.\n"},
    {Display(580), "DirctX: Returned when an overlay member is called for a non-overlay surface.\n"},
    {Display(581), "DirectX: Another application already holds exclusive mode.\n"},
    {Display(582), "DirectX: The surface is not part of a flip chain and cannot be flipped.\n"},
    {Display(583), "DirectX: The surface cannot be duplicated.\n"},
    {Display(584), "DirectX: The surface is not locked, so it cannot be unlocked.\n"},
    {Display(585), "DirectX: Windows can not create any more DCs\n"},
    {Display(586), "DirectX: No device context has been taken from the surface.\n"},
    {Display(587), "DirectX: The surface was made in another display mode and cannot be restored in this one.\n"},
    {Display(588), "DirectX: The surface was made together with another one and cannot be handled on its own.\n"},
    {Display(589), "DirectX: The surface has no palette, so palette operations cannot be done on it.\n"},
};

}  // namespace

namespace vantor::detail {

// Walks the table from the top and stops at the first row with this code. A linear scan is enough
// for a table this small that is consulted after a failed call. The result points at a literal in
// the table, so the caller must not free it.
const char* DirectXErrorLine(std::int32_t result) {
  // Result codes arrive signed, and failures are negative. The cast keeps the bits and changes
  // only the reading: -2147467259 becomes 0x80004005, which then equals the table's entry.
  const auto code = static_cast<std::uint32_t>(result);
  // By reference, so that no row is copied on the way.
  for (const ErrorLine& entry : kLines) {
    if (entry.code == code) return entry.line;
  }
  // Reached by success (0) as well as by unlisted failures, since the table has no row for either.
  return nullptr;
}

// Same search as DirectXErrorLine, but it hands back the other text of the row. The two can differ
// in detail: 0x8007000E and Display(380) share one general line, while here they give "Out of
// Memory" and "Out Of Video Memory".
const char* PrimarySurfaceFailureLine(std::int32_t result) {
  const auto code = static_cast<std::uint32_t>(result);
  for (const ErrorLine& entry : kLines) {
    // This may itself be null. Display(580) has a row but no third value, so the search ends here
    // with null, and a caller can't tell that from an unlisted code. DirectXErrorLine does tell
    // them apart.
    if (entry.code == code) return entry.primaryLine;
  }
  return nullptr;
}

// Array size in bytes divided by the size of one row. This works only while kLines is a real
// array; for a pointer, sizeof would give the pointer's size. As no code is repeated, the number
// of rows is also the number of distinct codes.
int DirectXErrorCount() { return static_cast<int>(sizeof kLines / sizeof kLines[0]); }

}  // namespace vantor::detail

// Uses the general wording only; the primary-surface texts are not logged from here.
void LogDirectXError(std::int32_t result) {
  // The null test comes first, so Write is never handed a null line, and an unlisted code leaves
  // the log untouched.
  if (const char* line = vantor::detail::DirectXErrorLine(result)) DebugLog.Write(line, "");
}
