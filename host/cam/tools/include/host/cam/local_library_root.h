#pragma once

// Where the host keeps the user's local tool libraries, and how a "toollibraryroot://Local/"
// URL names one of its files.

#include <filesystem>
#include <optional>
#include <string_view>

namespace host::cam::tools {

inline constexpr std::string_view kLocalLibraryUrlPrefix = "toollibraryroot://Local/";

// $APPDATA/Autodesk/CAM360/libraries/Local; nothing when APPDATA is unset or empty.
std::optional<std::filesystem::path> localLibraryRoot();

// The existing file that `url` ("toollibraryroot://Local/Shop/Drills.json") names below
// `root`, with every link resolved. Nothing when the URL has another prefix, an empty, absolute
// or "."/".." path component, a NUL, or when the file is missing or lies outside the root once
// links are followed. The path is taken as it is written: spaces and non-ASCII letters unchanged.
std::optional<std::filesystem::path> resolveLocalLibraryUrl(std::string_view url,
                                                            const std::filesystem::path& root);

}  // namespace host::cam::tools
