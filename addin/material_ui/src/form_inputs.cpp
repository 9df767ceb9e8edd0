/*
 * Looks up the editor's inputs by id: first the two groups among the top-level inputs, then the
 * fields inside the form group. The delete button is taken from the button group's children
 * instead. find_form_inputs needs the groups returned by find_material_groups.
 */
#include "form_inputs.h"

#include "vantor/material_ui/dialog_ids.h"

namespace vantor {

namespace ids = material_dialog;
using namespace host::core;

MaterialGroups find_material_groups(const Ptr<CommandInputs>& inputs) {
  return {find_input<GroupCommandInput>(inputs, ids::FORM_GROUP),
          find_input<GroupCommandInput>(inputs, ids::BUTTON_GROUP)};
}

MaterialFormInputs find_form_inputs(const MaterialGroups& groups) {
  const Ptr<CommandInputs> form = groups.form->children();
  return {
      find_input<StringValueCommandInput>(form, ids::NAME),
      find_input<TextBoxCommandInput>(form, ids::SOURCE),
      find_input<ValueCommandInput>(form, ids::DRILL_VC),
      find_input<StringValueCommandInput>(form, ids::DRILL_FN_TIERS),
      find_input<ValueCommandInput>(form, ids::TAP_VC),
      find_input<ValueCommandInput>(form, ids::MILL_VC),
      find_input<ValueCommandInput>(form, ids::MILL_FZ),
      find_input<BoolValueCommandInput>(groups.buttons->children(), ids::DELETE_BUTTON),
  };
}

}  // namespace vantor
