/*
 * Labels the current OpenGL context as software or not by searching its renderer string for Mesa
 * rasteriser names.
 */
#include "bench/bunnymark/gl_renderer.h"

#include <GL/gl.h>

namespace bunnymark {

std::string DescribeOpenGl() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A std::string must not be built from null, which glGetString returns on error.
  const std::string name = renderer != nullptr ? renderer : "an unknown renderer";
  const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("swrast") != std::string::npos;
  return (software ? "software OpenGL (" : "OpenGL on (") + name + ")";
}

}  // namespace bunnymark
