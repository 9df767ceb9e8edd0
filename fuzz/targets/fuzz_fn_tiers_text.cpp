// The feed-tier text parser on arbitrary text: it must never throw, and tiers it accepts must
// read back the same after formatting.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vantor/material_ui/fn_tiers_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const vantor::FnTiersParse parsed = vantor::_mat_mgr_parse_fn_tiers(text, nullptr);
  if (parsed.first.has_value() == parsed.second.has_value()) {
    std::abort();  // exactly one of tiers and error
  }
  if (!parsed.first) {
    return 0;
  }
  const std::string formatted =
      vantor::_mat_mgr_format_fn_tiers(vantor::fn_tiers_to_json(*parsed.first));
  const vantor::FnTiersParse again = vantor::_mat_mgr_parse_fn_tiers(formatted, nullptr);
  if (!again.first || *again.first != *parsed.first) {
    std::abort();
  }
  return 0;
}
