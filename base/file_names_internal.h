#pragma once
// Internal: the names a file is written under when it replaces another.

#include <string>
#include <string_view>

namespace vantor::detail {

// The folder part of `path` ("." for a bare name, "/" for a name at the root).
std::string FolderOf(const std::string& path);

// The file a write to `path` should replace: when `path` is a symbolic link (or a chain of them),
// the file it leads to, so that the new contents go there and the link stays a link. A link that
// leads nowhere yet gives the name it leads to; `path` itself when it is no link, or when the
// chain does not end (a loop).
std::string WriteTarget(const std::string& path);

// A name beside `target` (in the same folder) made of its name and `suffix`, cut so that it never
// passes the longest name the file system takes (255 bytes): a name of any legal length gets one.
std::string NameBeside(const std::string& target, std::string_view suffix);

}  // namespace vantor::detail
