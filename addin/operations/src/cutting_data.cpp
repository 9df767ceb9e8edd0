#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>

#include "creator_support.h"
#include "materials/number_text.h"
#include "vantor/failure_text.h"
#include "vantor/operations/operations.h"

namespace vantor {

using operations_detail::parameter_number;

namespace {

using host::cam::CAMParameter;
using host::cam::CAMParameters;
using operations_detail::show;

constexpr double kDefaultFeedPerRev = 0.1;  // mm per revolution when the tiers give nothing

void console_line(const std::string& text) {
  if (const Ptr<host::core::Application> app = host::core::Application::get()) {
    app->log(text);
  }
}

// A JSON value that counts as "nothing there": null, false, zero, or an empty text, list or
// dictionary.
bool is_empty_value(const MaterialTable& value) {
  if (value.is_null()) {
    return true;
  }
  if (value.is_boolean()) {
    return !value.get<bool>();
  }
  if (value.is_number()) {
    return value.get<double>() == 0.0;
  }
  if (value.is_string() || value.is_array() || value.is_object()) {
    return value.empty();
  }
  return false;
}

// The number under `key` of a material entry, `fallback` when the key is absent. A value that is
// not a number cannot be compared with a limit and fails.
double entry_number(const MaterialTable& entry, const char* key, double fallback) {
  if (!entry.is_object()) {
    throw std::invalid_argument("material entry is a " + std::string(entry.type_name()) +
                                ", not a dictionary");
  }
  const auto found = entry.find(key);
  if (found == entry.end()) {
    return fallback;
  }
  if (!found->is_number()) {
    throw std::invalid_argument(std::string("'") + key + "' is a " + found->type_name() +
                                ", not a number");
  }
  return found->get<double>();
}

// The feed of the first tier whose limit the diameter does not exceed, else the last tier's,
// as stored (an integer feed stays an integer). 0.1 for no tiers, or, after a console line,
// for malformed ones.
MaterialTable feed_for_dia(const MaterialTable& fn_tiers, double tool_dia_mm) {
  try {
    if (!fn_tiers.is_array()) {
      throw std::invalid_argument("the feed tiers are a " + std::string(fn_tiers.type_name()) +
                                  ", not a list");
    }
    const MaterialTable* last_fn = nullptr;
    for (const MaterialTable& tier : fn_tiers) {
      if (!tier.is_array() || tier.size() != 2) {
        throw std::invalid_argument("a feed tier is not a pair (maximum diameter, feed): " +
                                    tier.dump());
      }
      const MaterialTable& max_dia = tier[0];
      if (!max_dia.is_number()) {
        throw std::invalid_argument("a tier's maximum diameter is not a number: " + max_dia.dump());
      }
      if (tool_dia_mm <= max_dia.get<double>()) {
        return tier[1];
      }
      last_fn = &tier[1];
    }
    return last_fn ? *last_fn : MaterialTable(kDefaultFeedPerRev);
  } catch (...) {
    console_line("Error in _get_feed_for_dia: " + failure_description(std::current_exception()));
    return kDefaultFeedPerRev;
  }
}

// Halves go to the even neighbour, whatever the floating-point rounding mode is.
double round_half_even(double value) {
  const double nearest = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5) {
    return 2.0 * std::round(value / 2.0);
  }
  return nearest;
}

Ptr<CAMParameter> parameter(const Ptr<CAMParameters>& params, const std::string& name) {
  return params ? params->itemByName(name) : nullptr;
}

// The number text of a tool parameter's value as read: "0" for an integer, "0.0" for a real.
std::string parameter_number_text(const Ptr<CAMParameter>& param) {
  if (const auto integer = host::cam::IntegerParameterValue::cast(param->value())) {
    return materials::number_text(integer->value());
  }
  return materials::number_text(parameter_number(param));
}

void write_expression(const Ptr<CAMParameters>& params, const std::string& name,
                      const std::string& expression) {
  if (const Ptr<CAMParameter> param = parameter(params, name)) {
    param->expression(expression);
  }
}

void apply_drilling_feeds(const Ptr<CAMParameters>& op_params, const MaterialTable& db_entry,
                          double tool_dia_mm, double rpm) {
  const auto tiers = db_entry.find("fn_tiers");
  if (tiers == db_entry.end() || is_empty_value(*tiers)) {
    return;
  }
  const MaterialTable fn_mm_rev = feed_for_dia(*tiers, tool_dia_mm);

  const Ptr<CAMParameter> use_per_rev = parameter(op_params, "tool_useFeedPerRevolution");
  const Ptr<CAMParameter> per_rev = parameter(op_params, "tool_feedPerRevolution");
  if (use_per_rev && per_rev) {
    use_per_rev->expression("true");
    per_rev->expression(materials::number_text(fn_mm_rev) + " mm");
    return;
  }
  if (!fn_mm_rev.is_number()) {
    throw std::invalid_argument("the feed per revolution is not a number: " + fn_mm_rev.dump());
  }
  const double feed_mm_min = rpm * fn_mm_rev.get<double>();
  write_expression(op_params, "tool_feedPlunge", materials::number_text(feed_mm_min) + " mm/min");
}

void apply_milling_feeds(const Ptr<CAMParameters>& op_params, const Ptr<host::cam::Tool>& tool,
                         const MaterialTable& db_entry, double rpm, const UiPtr& ui) {
  const double fz_mm_tooth = entry_number(db_entry, "fz", 0.0);
  if (fz_mm_tooth <= 0) {
    return;
  }

  Ptr<CAMParameter> flute_param;
  try {
    flute_param = tool->parameters()->itemByName("tool_numberOfFlutes");
  } catch (...) {
    show(ui, "Error accessing 'tool_numberOfFlutes' parameter for tool '" + tool->name() + "':\n" +
                 failure_description(std::current_exception()));
    return;
  }

  double flutes = 2.0;
  if (!flute_param) {
    show(ui, "Warning: Could not find 'tool_numberOfFlutes' parameter for tool '" + tool->name() +
                 "'.\nDefaulting to 2 flutes.");
  } else {
    const double actual_flute_int = parameter_number(flute_param);
    if (actual_flute_int <= 0) {
      show(ui, "Warning: Tool '" + tool->name() + "' has " + parameter_number_text(flute_param) +
                   " flutes.\nDefaulting to 2 flutes.");
    } else {
      flutes = actual_flute_int;
    }
  }

  const double feed_mm_min = (rpm * fz_mm_tooth) * flutes;
  write_expression(op_params, "tool_feedCutting", materials::number_text(feed_mm_min) + " mm/min");
  write_expression(op_params, "tool_feedPlunge",
                   materials::number_text(feed_mm_min / 3.0) + " mm/min");
}

void apply_cutting_data(const Ptr<host::cam::OperationInput>& opIn,
                        const Ptr<host::cam::Tool>& tool, const MaterialRecord& material_db,
                        const std::string& operation_type, const UiPtr& ui) {
  if (!opIn || !tool) {
    throw std::invalid_argument(opIn ? "No tool to take cutting data for"
                                     : "No operation input to write cutting data into");
  }
  const Ptr<CAMParameters> op_params = opIn->parameters();

  const Ptr<CAMParameter> tool_dia_param = tool->parameters()->itemByName("tool_diameter");
  if (!tool_dia_param) {
    show(ui, "Error: Tool '" + tool->name() + "' is missing 'tool_diameter' parameter.");
    return;
  }
  const double tool_dia_mm = parameter_number(tool_dia_param) * 10.0;

  if (!material_db.is_object()) {
    throw std::invalid_argument("the material record is a " + std::string(material_db.type_name()) +
                                ", not a dictionary");
  }
  const auto entry = material_db.find(operation_type);
  if (entry == material_db.end() || is_empty_value(*entry)) {
    return;
  }
  const MaterialTable& db_entry = *entry;

  const double vc = entry_number(db_entry, "Vc", 0.0);
  if (vc <= 0 || tool_dia_mm <= 0) {
    return;
  }

  const double rpm = round_half_even((vc * 1000) / (std::numbers::pi * tool_dia_mm));
  write_expression(op_params, "tool_spindleSpeed", materials::number_text(rpm));

  if (operation_type == "Drilling") {
    apply_drilling_feeds(op_params, db_entry, tool_dia_mm, rpm);
  } else if (operation_type == "Milling") {
    apply_milling_feeds(op_params, tool, db_entry, rpm, ui);
  }
  // "Tapping" keeps the operation's own feeds: the spindle speed is all it takes from here.
}

}  // namespace

double _get_feed_for_dia(const MaterialTable& fn_tiers, double tool_dia_mm) {
  const MaterialTable fn = feed_for_dia(fn_tiers, tool_dia_mm);
  if (!fn.is_number()) {
    console_line("Error in _get_feed_for_dia: the feed is not a number: " + fn.dump());
    return kDefaultFeedPerRev;
  }
  return fn.get<double>();
}

void _apply_feeds_and_speeds(const Ptr<host::cam::OperationInput>& opIn,
                             const Ptr<host::cam::Tool>& tool, const MaterialRecord& material_db,
                             const std::string& operation_type, const UiPtr& ui) {
  try {
    apply_cutting_data(opIn, tool, material_db, operation_type, ui);
  } catch (...) {
    show(ui, "CAM Operation (Apply Feeds/Speeds) Failed:\n" +
                 failure_text(std::current_exception(), "_apply_feeds_and_speeds"));
  }
}

}  // namespace vantor
