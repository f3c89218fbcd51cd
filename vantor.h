#pragma once
/// \file
/// Vantor: everything a game needs, in one header.
///
/// A game includes this header, defines `initialize()` and `run()`, and links `Vantor::vantor`;
/// the library supplies `main`. See docs/getting-started.md.

// Engine: the global `Vantor`, status codes, the program entry's hooks, the debug log, keys.
#include "base/debugger.h"
#include "engine/entry.h"
#include "engine/status.h"
#include "engine/virtual_keys.h"
#include "engine/gamepad.h"
#include "engine/windx.h"
#include "engine/font.h"

// Video: the display's pixel layout, the drawing routines, DirectDraw result texts.
#include "video/directx_errors.h"
#include "engine/draw16.h"
#include "base/pixel_format.h"

// Images: the image record, TIFF files, the byte-run codec.
#include "images/byte_run.h"
#include "images/image.h"
#include "images/image_file.h"

// Sound.
#include "sound/soundx.h"
#include "sound/music_stream.h"

// Files and text utilities.
#include "files/byte_order.h"
#include "files/file.h"
#include "files/get_word.h"
#include "files/text_buffer.h"

// The window system, display and sound objects the engine is built on.
#include "platform/api/ddraw.h"
#include "platform/api/dsound.h"
#include "platform/types/win_types.h"
#include "platform/api/window_system.h"
