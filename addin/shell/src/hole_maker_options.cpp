#include "hole_maker_options.h"

#include <string>

#include "checked.h"
#include "diameter_text.h"
#include "hole_maker_ids.h"
#include "vantor/holes/thread_table.h"

namespace vantor {

namespace {

using namespace host::core;
namespace ids = hole_maker;

const std::string INPUT_ERROR_TITLE = "Input Error";

// A registered input of the dialog being executed; missing ones are a failure of the run.
template <class Input>
Ptr<Input> registered(const char* id) {
  const auto found = _commandInputs.find(id);
  if (found == _commandInputs.end()) {
    throw std::runtime_error(std::string("the dialog has no registered input '") + id + "'");
  }
  return checked(Input::cast(found->second), id);
}

std::string selected_name(const char* id) {
  return checked(registered<DropDownCommandInput>(id)->selectedItem(),
                 std::string(id) + ".selectedItem")
      ->name();
}

bool is_ticked(const Ptr<CommandInputs>& inputs, const char* id) {
  return checked(BoolValueCommandInput::cast(inputs->itemById(id)), id)->value();
}

// The typed diameter, or nothing after "Invalid <what>: '<text>'. Must be a positive number.".
std::optional<double> typed_diameter(const std::string& text, const std::string& what,
                                     const Ptr<UserInterface>& ui) {
  const auto diameter = parse_positive_diameter(text);
  if (!diameter) {
    ui->messageBox("Invalid " + what + ": '" + text + "'. Must be a positive number.",
                   INPUT_ERROR_TITLE);
  }
  return diameter;
}

std::optional<MaterialRecord> selected_material(const Ptr<UserInterface>& ui) {
  MaterialTable live_material_db;
  if (materials != nullptr) {
    live_material_db = materials->get_merged_material_db();
  }
  if (materials == nullptr || !live_material_db.is_object() || live_material_db.empty()) {
    ui->messageBox("CRITICAL: Failed to load 'materials' or Material DB is empty.");
    return std::nullopt;
  }
  const std::string selected_material_name = selected_name(ids::MATERIAL_PRESET);
  const auto record = live_material_db.find(selected_material_name);
  // Only a mapping with entries carries cutting data; 0, "", false, a list or an empty mapping
  // would let every operation run on the host's default speeds.
  if (record == live_material_db.end() || !record->is_object() || record->empty()) {
    ui->messageBox("Error: Could not find data for '" + selected_material_name + "'");
    return std::nullopt;
  }
  return *record;
}

// The nominal diameters of the selected range; false after the message when min > max.
bool read_thread_cut_range(PartitionOptions& partition, const Ptr<UserInterface>& ui) {
  const std::string min_thread_cut_str = selected_name(ids::MIN_THREAD_CUT);
  const std::string max_thread_cut_str = selected_name(ids::MAX_THREAD_CUT);
  partition.min_cutoff_dia_mm = THREAD_RANGES.at(min_thread_cut_str)[THREAD_NOMINAL];
  partition.max_cutoff_dia_mm = THREAD_RANGES.at(max_thread_cut_str)[THREAD_NOMINAL];
  if (partition.min_cutoff_dia_mm > partition.max_cutoff_dia_mm) {
    ui->messageBox("Min size (" + min_thread_cut_str + ") cannot be larger than Max size (" +
                   max_thread_cut_str + ").");
    return false;
  }
  return true;
}

bool read_bore_diameters(HoleMakerOptions& options, const Ptr<UserInterface>& ui) {
  // Both texts are read before either is checked.
  const std::string roughing_text = registered<StringValueCommandInput>(ids::ROUGHING_DIA)->value();
  const std::string finishing_text =
      registered<StringValueCommandInput>(ids::FINISHING_DIA)->value();
  const auto roughing = typed_diameter(roughing_text, "Roughing Dia", ui);
  if (!roughing) {
    return false;
  }
  const auto finishing = typed_diameter(finishing_text, "Finishing Dia", ui);
  if (!finishing) {
    return false;
  }
  options.partition.roughing_dia_mm = *roughing;
  options.finishing_dia_mm = *finishing;
  return true;
}

}  // namespace

std::optional<HoleMakerOptions> read_hole_maker_options(const Ptr<CommandInputs>& inputs,
                                                        const Ptr<UserInterface>& ui) {
  checked(ui, "Application.userInterface");
  HoleMakerOptions options;

  auto material_db = selected_material(ui);
  if (!material_db) {
    return std::nullopt;
  }
  options.material_db = std::move(*material_db);

  options.mainLib = _helper_open_tool_library(selected_name(ids::TOOL_LIBRARY), ui);
  if (!options.mainLib) {
    return std::nullopt;
  }

  PartitionOptions& partition = options.partition;
  partition.do_normal_drilling = is_ticked(inputs, ids::DRILLING);
  partition.do_tapping = is_ticked(inputs, ids::TAPPING);
  partition.do_bore_milling = is_ticked(inputs, ids::BORE_MILLING);
  options.do_chamfer = is_ticked(inputs, ids::CHAMFER);
  partition.do_thread_cut = is_ticked(inputs, ids::THREAD_CUTTING);

  if (partition.do_thread_cut && !read_thread_cut_range(partition, ui)) {
    return std::nullopt;
  }
  if (partition.do_bore_milling && !read_bore_diameters(options, ui)) {
    return std::nullopt;
  }
  if (options.do_chamfer) {
    const auto chamfer = typed_diameter(
        registered<StringValueCommandInput>(ids::CHAMFER_DIA)->value(), "Chamfer Tool Dia", ui);
    if (!chamfer) {
      return std::nullopt;
    }
    options.chamfer_dia_mm = *chamfer;
  }
  return options;
}

}  // namespace vantor
