/*
 * Defines the one shared display format, zeroed before any constructor runs.
 */
#include "base/pixel_format.h"

PixelFormat displayFormat{};
