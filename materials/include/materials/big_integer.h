#pragma once

// Integers beyond 64 bits. JSON puts no limit on integers and a hand-edited user file may hold
// one, but a table's integers have 64 bits. Such an integer is carried as its decimal text
// ("-" and digits) in a binary value of the subtype below, so that a save writes back exactly
// the integer that was read. Readers that want a number take its nearest real.
//
// Header-only so that the add-in can use it without linking the material library.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace materials {

inline constexpr std::uint64_t BIG_INTEGER_SUBTYPE = 0x696e74;  // "int"

template <typename Json>
requires nlohmann::detail::is_basic_json<Json>::value Json make_big_integer(std::string_view text) {
  return Json::binary(typename Json::binary_t::container_type(text.begin(), text.end()),
                      BIG_INTEGER_SUBTYPE);
}

template <typename Json>
requires nlohmann::detail::is_basic_json<Json>::value bool is_big_integer(const Json& value) {
  if (!value.is_binary()) {
    return false;
  }
  const auto& binary = value.get_binary();
  return binary.has_subtype() && binary.subtype() == BIG_INTEGER_SUBTYPE;
}

// The decimal text of a big integer (the caller checks `is_big_integer` first).
template <typename Json>
requires nlohmann::detail::is_basic_json<Json>::value std::string big_integer_text(
    const Json& value) {
  const auto& digits = value.get_binary();
  return std::string(digits.begin(), digits.end());
}

// The real nearest to a big integer; beyond the range of reals, an infinity of its sign.
template <typename Json>
requires nlohmann::detail::is_basic_json<Json>::value double big_integer_value(const Json& value) {
  // Digits and a sign only, so the locale's decimal point plays no part.
  return std::strtod(big_integer_text(value).c_str(), nullptr);
}

}  // namespace materials
