#pragma once

// The files one run reads and writes, checked before any work: an output must never land on
// the part being read, the tool library in use, the user material file or another output of
// the same run, whether it names the same file by its path, through a link or by a hard link.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantor::cli {

// A file of the run and how the user knows it: "--post" for an output, "the part" for an input.
struct RunFile {
  std::string role;
  std::filesystem::path path;
};

// The file that writing to `path` replaces: links followed to their end (a dangling link to
// where it points), made absolute and normal. Writing there keeps the link and replaces what it
// points at.
std::filesystem::path output_destination(const std::filesystem::path& path);

// The one line that refuses the run (without "vantor: " and without a line end), or nothing
// when every output can be written: none is empty, a folder, a device or in a missing folder,
// and none is an input or another output.
std::optional<std::string> refuse_outputs(const std::vector<RunFile>& inputs,
                                          const std::vector<RunFile>& outputs);

}  // namespace vantor::cli
