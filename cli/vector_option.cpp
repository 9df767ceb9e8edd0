#include "vector_option.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace vantor::cli {

namespace {

// One number of the triple: the whole field must be the number, apart from blanks around it.
std::optional<double> parse_number(const std::string& field) {
  const char* begin = field.c_str();
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !std::isfinite(value)) {
    return std::nullopt;
  }
  while (*end == ' ' || *end == '\t') {
    ++end;
  }
  if (*end != '\0') {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::optional<Triple> parse_triple(const std::string& text) {
  Triple triple{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < triple.size(); ++i) {
    const std::size_t comma = text.find(',', start);
    const bool last = i + 1 == triple.size();
    if (last != (comma == std::string::npos)) {
      return std::nullopt;  // fewer or more than three fields
    }
    const auto number = parse_number(text.substr(start, last ? std::string::npos : comma - start));
    if (!number) {
      return std::nullopt;
    }
    triple[i] = *number;
    start = comma + 1;
  }
  return triple;
}

std::string check_triple(const std::string& text) {
  return parse_triple(text) ? "" : "expected three numbers X,Y,Z, got '" + text + "'";
}

std::string check_point(const std::string& text) {
  const auto triple = parse_triple(text);
  if (!triple) {
    return check_triple(text);
  }
  for (const double coordinate : *triple) {
    if (std::fabs(coordinate) > MAX_POINT_DISTANCE_MM) {
      return "the point " + text +
             " lies more than 1e10 mm from the part's origin, where coordinates lose the "
             "precision hole positions need";
    }
  }
  return "";
}

std::string check_direction(const std::string& text) {
  const auto triple = parse_triple(text);
  if (!triple) {
    return check_triple(text);
  }
  if ((*triple)[0] == 0.0 && (*triple)[1] == 0.0 && (*triple)[2] == 0.0) {
    return "a direction cannot be 0,0,0";
  }
  return "";
}

}  // namespace vantor::cli
