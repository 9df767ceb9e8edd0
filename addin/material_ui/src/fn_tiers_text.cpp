/*
 * Converts drilling feed tiers between the editor's text, the parsed tier list and the table the
 * user file holds. Parsing splits the text on commas and each segment on a colon, then reads both
 * numbers with parse_real and requires them to be positive. The first bad segment throws
 * InvalidTierSegment, which the public parser turns into an error text. Formatting goes the other
 * way and falls back to "ERROR_FORMATTING" on any failure.
 */
#include "vantor/material_ui/fn_tiers_text.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "materials/number_text.h"
#include "vantor/failure_text.h"
#include "vantor/material_ui/real_text.h"

namespace vantor {

namespace {

// A segment the person got wrong; its text goes under the "format" heading with the example.
class InvalidTierSegment : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Keeps empty pieces: "2:0.03," splits into "2:0.03" and "", and an empty text gives one empty
// piece, which is why a trailing comma is refused.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t found = text.find(separator, start);
    if (found == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, found - start));
    start = found + 1;
  }
}

std::pair<double, double> parse_segment(std::string_view segment) {
  const std::vector<std::string_view> parts = split(segment, ':');
  // Both "2" and "1:2:3" fail here, since they have one and three parts.
  if (parts.size() != 2) {
    throw InvalidTierSegment("Invalid format in segment: '" + std::string(segment) +
                             "'. Must be 'Dia:Feed'.");
  }
  double diameter = 0.0;
  double feed = 0.0;
  try {
    // parse_real ignores surrounding white space, so " 4 : 0.06" reads as 4 and 0.06.
    diameter = parse_real(parts[0]);
    feed = parse_real(parts[1]);
  } catch (const InvalidNumberText& bad_number) {
    throw InvalidTierSegment(bad_number.what());
  }
  // Zero is refused too, and parse_real never yields infinity or NaN, so every accepted value is a
  // finite positive number.
  if (diameter <= 0.0 || feed <= 0.0) {
    throw InvalidTierSegment("Values must be positive: Dia=" + materials::number_text(diameter) +
                             ", Feed=" + materials::number_text(feed) + ".");
  }
  return {diameter, feed};
}

FnTiers parse_tiers(std::string_view text) {
  FnTiers tiers;
  for (const std::string_view segment : split(text, ',')) {
    tiers.push_back(parse_segment(segment));
  }
  // Tiers are sorted by diameter only, so "10:0.14, 2:0.03" becomes (2, 0.03), (10, 0.14).
  std::stable_sort(tiers.begin(), tiers.end(),
                   [](const auto& left, const auto& right) { return left.first < right.first; });
  return tiers;
}

}  // namespace

std::string _mat_mgr_format_fn_tiers(const MaterialTable& fn_tiers_list) {
  try {
    if (fn_tiers_list.is_null() || (fn_tiers_list.is_array() && fn_tiers_list.empty())) {
      return "";
    }
    if (!fn_tiers_list.is_array()) {
      return "ERROR_FORMATTING";
    }
    std::string text;
    for (const MaterialTable& pair : fn_tiers_list) {
      if (!pair.is_array() || pair.size() != 2) {
        return "ERROR_FORMATTING";
      }
      if (!text.empty()) {
        text += ", ";
      }
      // number_text throws for anything that is not a number (a text or a flag from a
      // hand-edited file); that ends in ERROR_FORMATTING below.
      text += materials::number_text(pair[0]) + ":" + materials::number_text(pair[1]);
    }
    return text;
  } catch (...) {
    return "ERROR_FORMATTING";
  }
}

FnTiersParse _mat_mgr_parse_fn_tiers(const std::string& fn_tiers_str,
                                     const Ptr<host::core::UserInterface>& ui) {
  // Only the exact empty string is an empty list; a text of spaces yields one blank segment and is
  // refused.
  if (fn_tiers_str.empty()) {
    return {FnTiers{}, std::nullopt};
  }
  std::string error_text;
  try {
    return {parse_tiers(fn_tiers_str), std::nullopt};
  } catch (const InvalidTierSegment& invalid) {
    error_text = std::string("Invalid 'Drilling Feed Tiers' format.\n") + invalid.what() +
                 "\n\nExample: 2:0.03, 4:0.06, 10:0.14";
  } catch (...) {
    error_text =
        "Failed to parse 'Drilling Feed Tiers':\n" + failure_description(std::current_exception());
  }
  // The message box is shown only once the error text is final, and a null ui skips it.
  if (ui) {
    try {
      ui->messageBox(error_text);
    } catch (...) {
      // The caller still learns of the bad text from the returned error; a message box that
      // cannot be shown must not turn a refused text into an escaping failure.
    }
  }
  return {std::nullopt, error_text};
}

MaterialTable fn_tiers_to_json(const FnTiers& tiers) {
  MaterialTable list = MaterialTable::array();
  for (const auto& [diameter, feed] : tiers) {
    list.push_back(MaterialTable::array({diameter, feed}));
  }
  return list;
}

}  // namespace vantor
