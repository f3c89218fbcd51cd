#pragma once
// Internal: the font's alignment in the layout's terms.

#include "engine/font.h"
#include "platform/text/text_layout.h"

namespace vantor::detail {

inline vantor::platform::LineAlignment LineAlignmentOf(TextAlign align) {
  switch (align) {
    case TextAlign::Centre:
      return vantor::platform::LineAlignment::centre;
    case TextAlign::Right:
      return vantor::platform::LineAlignment::right;
    default:
      return vantor::platform::LineAlignment::left;
  }
}

}  // namespace vantor::detail
