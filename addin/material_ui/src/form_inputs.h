#pragma once

// Finding the editor's inputs in the dialog: the two groups among the top-level inputs, then
// the form fields and the delete button among the groups' children. An input that is missing
// (or of another kind) is a null handle; each caller decides what a missing input means.

#include <string>

#include "host/api/adsk.h"

namespace vantor {
using host::core::Ptr;
}

namespace vantor {

struct MaterialGroups {
  Ptr<host::core::GroupCommandInput> form;
  Ptr<host::core::GroupCommandInput> buttons;
};

struct MaterialFormInputs {
  Ptr<host::core::StringValueCommandInput> name;
  Ptr<host::core::TextBoxCommandInput> source;
  Ptr<host::core::ValueCommandInput> drill_vc;
  Ptr<host::core::StringValueCommandInput> drill_fn_tiers;
  Ptr<host::core::ValueCommandInput> tap_vc;
  Ptr<host::core::ValueCommandInput> mill_vc;
  Ptr<host::core::ValueCommandInput> mill_fz;
  Ptr<host::core::BoolValueCommandInput> delete_button;
};

// The input of kind `Input` with this id in `inputs`, or null.
template <class Input>
Ptr<Input> find_input(const Ptr<host::core::CommandInputs>& inputs, const std::string& id) {
  if (!inputs) {
    return nullptr;
  }
  return std::dynamic_pointer_cast<Input>(inputs->itemById(id));
}

MaterialGroups find_material_groups(const Ptr<host::core::CommandInputs>& inputs);

// The fields of `groups.form` and the delete button of `groups.buttons`; both groups present.
MaterialFormInputs find_form_inputs(const MaterialGroups& groups);

}  // namespace vantor
