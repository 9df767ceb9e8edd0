// Number text on arbitrary doubles and integers: finite reals read back to the same value and
// are marked as reals, integers read back exactly.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "materials/number_text.h"

namespace {

void checkReal(double value) {
  const std::string text = materials::number_text(value);
  if (!std::isfinite(value)) {
    if (text != "inf" && text != "-inf" && text != "nan") {
      std::abort();
    }
    return;
  }
  if (text.find_first_of(".e") == std::string::npos) {
    std::abort();  // a real must not look like an integer
  }
  double back = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
  if (read.ec != std::errc{} || read.ptr != text.data() + text.size() || back != value ||
      std::signbit(back) != std::signbit(value)) {
    std::abort();
  }
}

template <class Integer>
void checkInteger(Integer value) {
  const std::string text = materials::number_text(value);
  Integer back = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), back);
  if (read.ec != std::errc{} || read.ptr != text.data() + text.size() || back != value) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    double real = 0;
    std::int64_t signedInteger = 0;
    std::uint64_t unsignedInteger = 0;
    std::memcpy(&real, data + at, 8);
    std::memcpy(&signedInteger, data + at, 8);
    std::memcpy(&unsignedInteger, data + at, 8);
    checkReal(real);
    checkInteger(signedInteger);
    checkInteger(unsignedInteger);
  }
  return 0;
}
