#pragma once
/// \file
/// Where the benchmark finds its sprite file.

#include <string>

namespace circle_demo {

/// `name` itself when that file can be opened from the working directory; otherwise the file of
/// that name in the running program's own folder when it exists there; otherwise `name`, so that
/// the loader reports the name the game asked for.
std::string FindBesideProgram(const std::string& name);

}  // namespace circle_demo
