#include "diameter_text.h"

#include "vantor/material_ui/real_text.h"

namespace vantor {

std::optional<double> parse_positive_diameter(const std::string& text) {
  // The dialog's numbers read as the material editor's do: one grammar for every typed real.
  try {
    const double value = parse_real(text);
    if (value > 0.0) {
      return value;
    }
  } catch (const InvalidNumberText&) {
  }
  return std::nullopt;
}

}  // namespace vantor
