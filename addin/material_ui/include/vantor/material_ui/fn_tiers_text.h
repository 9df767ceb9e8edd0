#pragma once

// The text form of a material's drilling feed tiers, as the "Drilling Feed Tiers" field shows
// and edits it: "Dia:Feed" pairs separated by commas, e.g. "2:0.03, 4:0.06, 10:0.14".

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/api/adsk.h"
#include "vantor/addin_state.h"

namespace vantor {

// Feed tiers read from text: (maximum drill diameter in mm, feed in mm/rev), ascending by
// diameter; equal diameters keep their order from the text.
using FnTiers = std::vector<std::pair<double, double>>;

// (tiers, nothing) on success, (nothing, error text) on failure.
using FnTiersParse = std::pair<std::optional<FnTiers>, std::optional<std::string>>;

// The field text the editor proposes for a new material.
inline constexpr const char* DEFAULT_FN_TIERS_TEXT = "2:0.03, 4:0.06, 10:0.14";

// The tier text of a record's `fn_tiers` value: each pair's numbers as number text (an integer
// stays 2, a real shows as 2.0), joined by ", ", in the list's own order. A null value or an
// empty list gives "". Anything that is not a list of two-number pairs gives
// "ERROR_FORMATTING", never a partial text. Never throws.
std::string _mat_mgr_format_fn_tiers(const MaterialTable& fn_tiers_list);

// Reads the field text back into tiers. An empty text is an empty list. On a bad text returns
// the error text, after showing it in a message box (default title) when `ui` is given.
// Parsing stops at the first bad segment. Never throws.
FnTiersParse _mat_mgr_parse_fn_tiers(const std::string& fn_tiers_str,
                                     const Ptr<host::core::UserInterface>& ui);

// Tiers as the user file stores them: an array of [diameter, feed] arrays of reals.
MaterialTable fn_tiers_to_json(const FnTiers& tiers);

}  // namespace vantor
