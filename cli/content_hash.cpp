#include "content_hash.h"

#include <array>
#include <cstdio>
#include <fstream>

namespace vantor::cli {

namespace {

constexpr std::uint64_t FNV_PRIME = 1099511628211ULL;

std::uint64_t mixed(std::uint64_t state, std::string_view bytes) {
  for (const char byte : bytes) {
    state = (state ^ static_cast<unsigned char>(byte)) * FNV_PRIME;
  }
  return state;
}

}  // namespace

void ContentHash::add(std::string_view bytes) {
  // A length after each piece: "ab" + "c" and "a" + "bc" differ.
  state_ = mixed(mixed(state_, bytes), "|" + std::to_string(bytes.size()) + "|");
}

bool ContentHash::add_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    add("<missing>");
    return false;
  }
  std::array<char, 1 << 16> buffer{};
  std::uintmax_t size = 0;
  while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    state_ = mixed(state_, std::string_view(buffer.data(), got));
    size += got;
  }
  state_ = mixed(state_, "|" + std::to_string(size) + "|");
  return !in.bad();
}

std::string ContentHash::hex() const {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(state_));
  return text;
}

}  // namespace vantor::cli
