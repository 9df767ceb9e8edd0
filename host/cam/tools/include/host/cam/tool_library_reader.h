#pragma once

// The reader of the host's tool-library files: `{"data": [tool, ...], "version": N}`, every
// tool an object with its `type`, its `unit` ("millimeters" or "inches", which its geometry
// numbers are in), `geometry` (DC, NOF, TP, TPN/TPX, SIG, LCF, OAL, ...), `post-process`
// (`number`), `description`, `product-id` and `vendor`. Unknown keys are ignored.
//
// An entry that cannot be read as a tool (not an object, no type, an unknown unit, a recognised
// key holding a value of the wrong kind, a negative or non-finite length, a fractional flute
// count ...) is skipped; the rest of the library stays usable. A key holding null counts as
// absent.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/cam/tool_record.h"

namespace host::cam::tools {

struct ToolLibraryParse {
  // The library's tools in file order; nothing when the text is not a tool library.
  std::optional<std::vector<ToolRecord>> tools;
  // Why the text is not a tool library (set exactly when `tools` is empty).
  std::string error;
  // One line per skipped entry: its index in "data" and why, e.g. "entry 3: no type".
  std::vector<std::string> skipped;
};

// Nesting deeper than this is not a tool library (real ones nest five levels deep); the text
// is refused before it is parsed, so no input can exhaust the stack or the memory through depth.
inline constexpr std::size_t kMaxLibraryNesting = 64;

// Reads a library from its JSON text. Never throws and never fails on any input: text that is
// not JSON or not a library gives a result without tools and with the reason.
ToolLibraryParse parseToolLibrary(std::string_view json) noexcept;

// Files larger than this are not read (real libraries are well under a megabyte).
inline constexpr std::uintmax_t kMaxLibraryFileBytes = 64u * 1024u * 1024u;

// Reads a library file. Only regular files (or links to them) are opened, so a FIFO or a
// device cannot block or flood the reader. Never throws.
ToolLibraryParse readToolLibraryFile(const std::filesystem::path& file) noexcept;

}  // namespace host::cam::tools
