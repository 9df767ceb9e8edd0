#include "creator_support.h"

#include <stdexcept>

namespace vantor::operations_detail {

void show(const UiPtr& ui, const std::string& text) {
  if (ui) {
    ui->messageBox(text);
  }
}

ToolCriterion text_criterion(const std::string& name, const std::string& text) {
  return {name, host::core::ValueInput::createByString(text)};
}

ToolCriterion length_criterion(const std::string& name, double centimetres) {
  return {name, host::core::ValueInput::createByReal(centimetres)};
}

ToolPtr first_tool(const LibraryPtr& library, const std::vector<ToolCriterion>& criteria) {
  const std::vector<ToolPtr> tools = _helper_query_tools(library, criteria);
  return tools.empty() ? nullptr : tools.front();
}

double parameter_number(const Ptr<host::cam::CAMParameter>& param) {
  const Ptr<host::cam::ParameterValue> value = param->value();
  if (const auto real = host::cam::FloatParameterValue::cast(value)) {
    return real->value();
  }
  if (const auto integer = host::cam::IntegerParameterValue::cast(value)) {
    return static_cast<double>(integer->value());
  }
  throw std::invalid_argument("The tool parameter '" + param->name() + "' is not a number");
}

double face_diameter_cm(const FacePtr& face) {
  if (!face) {
    throw std::invalid_argument("A hole record holds no face");
  }
  const auto cylinder = host::core::Cylinder::cast(face->geometry());
  if (!cylinder) {
    throw std::invalid_argument("A hole face is not cylindrical");
  }
  return cylinder->radius() * 2;
}

InputPtr create_operation_input(const SetupPtr& setup, const std::string& strategy,
                                const ToolPtr& tool, const std::string& name) {
  if (!setup) {
    throw std::invalid_argument("No setup to create the operation '" + name + "' in");
  }
  InputPtr opIn = setup->operations()->createInput(strategy);
  opIn->tool(tool);
  opIn->displayName(name);
  return opIn;
}

namespace {

Ptr<host::cam::CAMParameter> required_parameter(const InputPtr& opIn, const std::string& name) {
  Ptr<host::cam::CAMParameter> param = opIn->parameters()->itemByName(name);
  if (!param) {
    throw std::runtime_error("The " + opIn->strategy() + " operation has no parameter '" + name +
                             "'");
  }
  return param;
}

}  // namespace

bool has_parameter(const InputPtr& opIn, const std::string& name) {
  return opIn->parameters()->itemByName(name) != nullptr;
}

void set_expression(const InputPtr& opIn, const std::string& name, const std::string& expression) {
  required_parameter(opIn, name)->expression(expression);
}

void set_faces(const InputPtr& opIn, const std::string& name, const Faces& faces) {
  const auto value =
      host::cam::CadObjectParameterValue::cast(required_parameter(opIn, name)->value());
  if (!value) {
    throw std::runtime_error("The parameter '" + name + "' does not take geometry");
  }
  value->value(std::vector<Ptr<host::core::Base>>(faces.begin(), faces.end()));
}

Ptr<host::cam::OperationBase> add_to(const OperationsPtr& folder_ops, const InputPtr& opIn) {
  if (!folder_ops) {
    throw std::invalid_argument("No operations list to add the operation '" + opIn->displayName() +
                                "' to");
  }
  return folder_ops->add(opIn);
}

Ptr<host::cam::OperationBase> add_operation(const OperationsPtr& folder_ops, const InputPtr& opIn,
                                            host::core::ObjectCollection& ops) {
  Ptr<host::cam::OperationBase> new_op = add_to(folder_ops, opIn);
  if (new_op) {
    ops.add(new_op);
  }
  return new_op;
}

void add_spot_drill_operation(const Faces& faces, const std::string& name, const SetupPtr& setup,
                              const LibraryPtr& mainLib, const MaterialRecord& material_db,
                              const UiPtr& ui, const OperationsPtr& folder_ops,
                              host::core::ObjectCollection& ops) {
  const ToolPtr spot_drill = first_tool(mainLib, {text_criterion("tool_type", "spot drill")});
  if (!spot_drill) {
    return;
  }
  const InputPtr opIn = create_operation_input(setup, "drill", spot_drill, name);
  set_expression(opIn, "cycleType", "'drilling'");
  set_expression(opIn, "holeMode", "'selection-faces'");
  set_expression(opIn, "autoMergeHoleSegments", "true");
  set_expression(opIn, "bottomHeight_mode", "'from hole top'");
  set_expression(opIn, "bottomHeight_offset", "-1.0 mm");
  set_faces(opIn, "holeFaces", faces);
  _apply_feeds_and_speeds(opIn, spot_drill, material_db, "Drilling", ui);
  add_operation(folder_ops, opIn, ops);
}

void write_deep_drilling_settings(const InputPtr& opIn, bool is_through, const Faces& faces) {
  set_expression(opIn, "cycleType", "'deep-drilling'");
  set_expression(opIn, "holeMode", "'selection-faces'");
  set_expression(opIn, "autoMergeHoleSegments", "true");
  set_expression(opIn, "bottomHeight_mode", "'from hole bottom'");
  set_expression(opIn, "drillTipThroughBottom", is_through ? "true" : "false");
  set_expression(opIn, "breakThroughDepth", "0 mm");
  set_faces(opIn, "holeFaces", faces);
}

}  // namespace vantor::operations_detail
