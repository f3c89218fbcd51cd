#pragma once
// The OpenGL the peers that draw through OpenGL run on, as they print it: without a graphics
// card that is Mesa's software rasteriser.

#include <string>

namespace bunnymark {

// "software OpenGL (llvmpipe ...)" or "OpenGL on <renderer>", from the current context.
std::string DescribeOpenGl();

}  // namespace bunnymark
