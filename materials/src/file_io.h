#pragma once

// The few file operations the user file needs, on POSIX calls so that every failure carries
// the operating system's error code (std::system_error), which decides the save message.

#include <string>
#include <string_view>

namespace materials::detail {

// The whole content of the file at `path`, byte for byte.
std::string read_whole_file(const std::string& path);

// Replaces the content of `path` by `content` so that the file always holds either the old or
// the new content: a new file is written and flushed beside it, then renamed over it. The old
// file's permissions are kept; a symbolic link is followed and its target replaced.
void replace_file_atomically(const std::string& path, std::string_view content);

// Keeps the file at `path` under the new name `path` + ".unreadable-<UTC time>" (with "-2",
// "-3" ... added when that name is taken) and returns that name. An existing file is never
// overwritten. The original stays where it is.
std::string keep_file_aside(const std::string& path);

}  // namespace materials::detail
