#include "hole_maker_reactions.h"

#include <initializer_list>
#include <string>

#include "checked.h"
#include "hole_maker_ids.h"

namespace vantor {

namespace {

using namespace host::core;
namespace ids = hole_maker;

// Visibility follows the check box's state after the change; it is set, never toggled, so a
// repeated event for the same state changes nothing.
void show_options(const Ptr<CommandInput>& check_box, const Ptr<CommandInputs>& inputs,
                  std::initializer_list<const char*> option_ids) {
  const bool isChecked =
      checked(BoolValueCommandInput::cast(check_box), "BoolValueCommandInput.cast")->value();
  for (const char* id : option_ids) {
    if (auto option = inputs->itemById(id)) {
      option->isVisible(isChecked);
    }
  }
}

}  // namespace

void on_hole_maker_input_changed(const Ptr<CommandInput>& cmdInput,
                                 const Ptr<CommandInputs>& inputs) {
  const std::string& id = cmdInput->id();
  if (id == ids::BORE_MILLING) {
    show_options(cmdInput, inputs, {ids::ROUGHING_DIA, ids::FINISHING_DIA});
  } else if (id == ids::CHAMFER) {
    show_options(cmdInput, inputs, {ids::CHAMFER_DIA});
  } else if (id == ids::THREAD_CUTTING) {
    show_options(cmdInput, inputs, {ids::MIN_THREAD_CUT, ids::MAX_THREAD_CUT});
  }
}

}  // namespace vantor
