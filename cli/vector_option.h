#pragma once

// Points and directions typed on the command line as "X,Y,Z".

#include <array>
#include <optional>
#include <string>

namespace vantor::cli {

using Triple = std::array<double, 3>;

// Three finite numbers separated by commas (blanks around them allowed), or nothing.
std::optional<Triple> parse_triple(const std::string& text);

// Checks for CLI11's `check`: the empty text when the option is valid, else why not.
std::string check_triple(const std::string& text);
std::string check_direction(const std::string& text);

}  // namespace vantor::cli
