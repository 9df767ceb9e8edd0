#pragma once

// A fingerprint of a batch part's inputs, to tell whether a part must be made again: FNV-1a
// (64 bit) over the bytes given. Not a defence against crafted collisions, which a shop's own
// files have no reason to contain.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vantor::cli {

class ContentHash {
 public:
  void add(std::string_view bytes);
  // The file's bytes, or a marker of its absence, so that a vanished file changes the hash.
  // False when the file cannot be read.
  bool add_file(const std::filesystem::path& file);
  // 16 lower-case hex digits.
  std::string hex() const;

 private:
  std::uint64_t state_ = 14695981039346656037ULL;
};

}  // namespace vantor::cli
