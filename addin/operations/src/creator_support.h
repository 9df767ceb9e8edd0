#pragma once

// The steps every operation creator shares: messages, tool lookups, operation inputs and their
// settings, adding to a folder, and the catch-all that turns a failure into a message.

#include <exception>
#include <string>
#include <vector>

#include "vantor/failure_text.h"
#include "vantor/operations/operations.h"

namespace vantor::operations_detail {

using FacePtr = Ptr<host::fusion::BRepFace>;
using Faces = std::vector<FacePtr>;
using ToolPtr = Ptr<host::cam::Tool>;
using InputPtr = Ptr<host::cam::OperationInput>;

// A message box, when there is a user interface to show it.
void show(const UiPtr& ui, const std::string& text);

ToolCriterion text_criterion(const std::string& name, const std::string& text);
ToolCriterion length_criterion(const std::string& name, double centimetres);

// The first tool the library returns for the criteria, or null when it holds none.
ToolPtr first_tool(const LibraryPtr& library, const std::vector<ToolCriterion>& criteria);

// The number behind a tool parameter (a length in cm, a count ...); throws for a text or choice.
double parameter_number(const Ptr<host::cam::CAMParameter>& param);

// Twice the radius of a cylindrical face, in cm, unrounded. Throws for any other face.
double face_diameter_cm(const FacePtr& face);

// A new input of `strategy` from the setup's own operations, with tool and name set.
InputPtr create_operation_input(const SetupPtr& setup, const std::string& strategy,
                                const ToolPtr& tool, const std::string& name);

bool has_parameter(const InputPtr& opIn, const std::string& name);
// Writes a setting the operation is expected to have; a missing one throws.
void set_expression(const InputPtr& opIn, const std::string& name, const std::string& expression);
// The faces a geometry parameter machines; a missing parameter throws.
void set_faces(const InputPtr& opIn, const std::string& name, const Faces& faces);

// The operation the host made from the input in `folder_ops`, or null when it made none.
Ptr<host::cam::OperationBase> add_to(const OperationsPtr& folder_ops, const InputPtr& opIn);
// Adds the input to `folder_ops`; the new operation also goes into `ops` when the host made one.
Ptr<host::cam::OperationBase> add_operation(const OperationsPtr& folder_ops, const InputPtr& opIn,
                                            host::core::ObjectCollection& ops);

// One spot-drilling operation over `faces` with the first spot drill of the library; left out
// without a word when the library has none.
void add_spot_drill_operation(const Faces& faces, const std::string& name, const SetupPtr& setup,
                              const LibraryPtr& mainLib, const MaterialRecord& material_db,
                              const UiPtr& ui, const OperationsPtr& folder_ops,
                              host::core::ObjectCollection& ops);

// The deep-drilling settings of a drill (or tap-drill) operation; only the tip's break-through
// differs between through and blind groups.
void write_deep_drilling_settings(const InputPtr& opIn, bool is_through, const Faces& faces);

// Runs a creator's body; any failure shows "<heading>\n<failure text>" and gives an empty
// collection, leaving operations added before it in the setup.
template <class Body>
host::core::ObjectCollection run_guarded(const std::string& heading, const char* creator,
                                         const UiPtr& ui, Body&& body) {
  try {
    return body();
  } catch (...) {
    show(ui, heading + "\n" + failure_text(std::current_exception(), creator));
    return host::core::ObjectCollection::create();
  }
}

}  // namespace vantor::operations_detail
