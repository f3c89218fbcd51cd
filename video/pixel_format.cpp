/*
 * Holds the shared pixel layout that the 16-bit slot routines read.
 */
#include "video/pixel_format.h"

PixelFormat displayFormat{};
