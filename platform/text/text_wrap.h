#pragma once
// Breaking a long message into lines that fit a given width, for message boxes, whose real
// dialog draws each line as one run and cuts off whatever does not fit on the screen.

#include <cstddef>
#include <string>
#include <string_view>

namespace vantor::platform {

// `text` with every line longer than `columns` characters broken at its last space that fits
// (the space is dropped), or within a word that alone is longer. Existing line breaks stay;
// a `columns` of 0 leaves the text as it is.
std::string WrapText(std::string_view text, std::size_t columns);

}  // namespace vantor::platform
