#pragma once
/// \file
/// The three GDI text calls the engine makes on a surface's device context.

#include "platform/types/win_types.h"

/// Sets the context's background mode (TRANSPARENT or OPAQUE); returns the previous mode, or 0
/// when the handle is no live context.
int SetBkMode(HDC dc, int mode);
/// Sets the colour of later text on the context: red | green << 8 | blue << 16, 8-bit components,
/// drawn in the surface's layout by keeping each component's top bits. Returns the previous
/// colour, or CLR_INVALID when the handle is no live context.
COLORREF SetTextColor(HDC dc, COLORREF color);
/// Draws `length` bytes of `text` with the top-left corner of its line at (x, y) in the
/// context's pixels. In OPAQUE mode the line's box is first filled with white, the default
/// background colour; in TRANSPARENT mode only the glyph pixels change.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int length);

/// What `SetTextColor` returns for a handle that is no live context.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
