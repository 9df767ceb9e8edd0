// What the host copies of an operation when its toolpath generation starts.
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "host/api/core/host_error.h"
#include "host/api/fusion/brep.h"
#include "host/cam/toolpath_generation.h"

namespace host::cam {

namespace {

constexpr double kMmPerCm = 10.0;

std::optional<double> numberOf(const core::Ptr<CAMParameters>& parameters,
                               const std::string& name) {
  const auto parameter = parameters->itemByName(name);
  if (!parameter) {
    return std::nullopt;
  }
  const auto value = parameter->value();
  if (const auto real = FloatParameterValue::cast(value)) {
    return real->value();
  }
  if (const auto whole = IntegerParameterValue::cast(value)) {
    return static_cast<double>(whole->value());
  }
  return std::nullopt;
}

std::optional<std::string> textOf(const core::Ptr<CAMParameters>& parameters,
                                  const std::string& name) {
  const auto parameter = parameters->itemByName(name);
  if (!parameter) {
    return std::nullopt;
  }
  const auto value = parameter->value();
  if (const auto text = StringParameterValue::cast(value)) {
    return text->value();
  }
  if (const auto choice = ChoiceParameterValue::cast(value)) {
    return choice->value();
  }
  return std::nullopt;
}

std::optional<double> millimetres(std::optional<double> centimetres) {
  return centimetres ? std::optional(*centimetres * kMmPerCm) : std::nullopt;
}

double dot(const core::Vector3D& a, const core::Vector3D& b) {
  return a.dotProduct(b);
}

// The points that bound an edge along a cylinder's axis: a circle's or arc's centre, a line's
// ends, any other curve's middle.
std::vector<core::Point3D> boundingPoints(const core::Ptr<fusion::BRepEdge>& edge) {
  const auto curve = edge->geometry();
  if (const auto circle = core::Circle3D::cast(curve)) {
    return {circle->center()};
  }
  if (const auto arc = core::Arc3D::cast(curve)) {
    return {arc->center()};
  }
  if (const auto line = core::Line3D::cast(curve)) {
    return {line->startPoint(), line->endPoint()};
  }
  return {edge->pointOnEdge()};
}

// Whether a face beside the cylinder's lower rim (at `low` along `axis`, WCS) is a plane whose
// outward normal points down: the hole leaves the part there.
bool opensBelow(const fusion::BRepFace& face, const core::Point3D& origin,
                const core::Vector3D& axis, double low, const core::Matrix3D& modelToWcs) {
  constexpr double kRimTolerance = 1e-4;  // cm
  const std::string own = face.entityToken();
  for (const auto& edge : face.edges()) {
    core::Point3D onEdge = edge->pointOnEdge();
    core::Point3D inWcs = onEdge;
    inWcs.transformBy(modelToWcs);
    if (std::abs(dot(origin.vectorTo(inWcs), axis) - low) > kRimTolerance) {
      continue;
    }
    for (const auto& neighbour : edge->faces()) {
      if (!neighbour || neighbour->entityToken() == own ||
          !core::Plane::cast(neighbour->geometry())) {
        continue;
      }
      core::Vector3D normal;
      const auto evaluator = neighbour->evaluator();
      if (!evaluator || !evaluator->getNormalAtPoint(onEdge, normal)) {
        continue;
      }
      normal.transformBy(modelToWcs);
      normal.normalize();
      if (dot(normal, axis) < -0.5) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

FaceData faceDataOf(const std::string& parameter, const fusion::BRepFace& face,
                    const core::Matrix3D& modelToWcs) {
  FaceData data;
  data.parameter = parameter;
  data.entityToken = face.entityToken();
  const auto cylinder = core::Cylinder::cast(face.geometry());
  if (!cylinder) {
    return data;
  }
  data.isCylinder = true;
  data.radiusMm = cylinder->radius() * kMmPerCm;
  core::Point3D origin = cylinder->origin();
  core::Vector3D axis = cylinder->axis();
  origin.transformBy(modelToWcs);
  axis.transformBy(modelToWcs);
  axis.normalize();
  if (axis.z() < 0.0) {
    axis.scaleBy(-1.0);
  }
  double low = std::numeric_limits<double>::infinity();
  double high = -low;
  for (const auto& edge : face.edges()) {
    for (core::Point3D point : boundingPoints(edge)) {
      point.transformBy(modelToWcs);
      const double along = dot(origin.vectorTo(point), axis);
      low = std::min(low, along);
      high = std::max(high, along);
    }
  }
  if (low > high) {
    low = high = 0.0;
  }
  data.opensBelow = opensBelow(face, origin, axis, low, modelToWcs);
  data.axisPoint[0] = origin.x() * kMmPerCm;
  data.axisPoint[1] = origin.y() * kMmPerCm;
  data.axisPoint[2] = origin.z() * kMmPerCm;
  data.axisDirection[0] = axis.x();
  data.axisDirection[1] = axis.y();
  data.axisDirection[2] = axis.z();
  data.top = high * kMmPerCm;
  data.bottom = low * kMmPerCm;
  return data;
}

ToolData readToolData(const core::Ptr<Tool>& tool) {
  ToolData data;
  data.name = tool->name();
  const auto parameters = tool->parameters();
  if (!parameters) {
    return data;
  }
  data.type = textOf(parameters, "tool_type").value_or("");
  if (const auto number = numberOf(parameters, "tool_number")) {
    data.number = static_cast<long long>(*number);
  }
  if (const auto flutes = numberOf(parameters, "tool_numberOfFlutes")) {
    data.flutes = static_cast<long long>(*flutes);
  }
  data.diameterMm = millimetres(numberOf(parameters, "tool_diameter"));
  data.threadPitchMm = millimetres(numberOf(parameters, "tool_threadPitch"));
  data.fluteLengthMm = millimetres(numberOf(parameters, "tool_fluteLength"));
  data.overallLengthMm = millimetres(numberOf(parameters, "tool_overallLength"));
  data.bodyLengthMm = millimetres(numberOf(parameters, "tool_bodyLength"));
  data.cornerRadiusMm = millimetres(numberOf(parameters, "tool_cornerRadius"));
  data.threadPitchMinMm = millimetres(numberOf(parameters, "tool_threadPitchMin"));
  data.threadPitchMaxMm = millimetres(numberOf(parameters, "tool_threadPitchMax"));
  if (const auto angle = numberOf(parameters, "tool_pointAngle")) {
    data.pointAngleDeg = *angle * 180.0 / std::numbers::pi;
  }
  return data;
}

OperationSnapshot snapshotOf(const ModelOperation& operation) {
  OperationSnapshot snapshot;
  snapshot.name = operation.nameText();
  snapshot.strategy = operation.strategyName();
  core::Matrix3D modelToWcs;
  if (const auto& setup = operation.setup()) {
    snapshot.setupName = setup->name;
    modelToWcs = setup->wcs.copy();
    modelToWcs.invert();
  }
  if (operation.toolHandle()) {
    snapshot.tool = readToolData(operation.toolHandle());
  }
  const ParameterStore& store = *operation.store();
  for (const std::size_t index : store.offered()) {
    const ParameterDefinition& definition = store.definition(index);
    const ParameterState& state = store.state(index);
    ParameterData& data = snapshot.parameters[definition.name];
    data = state.value;
    data.written = state.written;
    if (definition.kind != ParameterKind::Geometry) {
      continue;
    }
    for (const auto& object : state.objects) {
      if (const auto face = fusion::BRepFace::cast(object)) {
        snapshot.faces.push_back(faceDataOf(definition.name, *face, modelToWcs));
      }
    }
  }
  return snapshot;
}

std::vector<core::Ptr<ModelOperation>> operationsToGenerate(
    const core::ObjectCollection& collection) {
  std::vector<core::Ptr<ModelOperation>> operations;
  std::set<const ModelOperation*> seen;
  const auto take = [&](const std::vector<core::Ptr<ModelOperation>>& found) {
    for (const auto& operation : found) {
      if (seen.insert(operation.get()).second) {
        operations.push_back(operation);
      }
    }
  };
  for (const auto& item : collection) {
    if (auto operation = std::dynamic_pointer_cast<ModelOperation>(item)) {
      take({operation});
    } else if (const auto folder = std::dynamic_pointer_cast<ModelFolder>(item)) {
      take(folder->operationList()->allOperations());
    } else if (const auto setup = Setup::cast(item)) {
      const auto list = std::dynamic_pointer_cast<ModelOperations>(setup->operations());
      if (!list) {
        throw core::HostError("The setup's operations are not this host's.",
                              "CAM.generateToolpath");
      }
      take(list->allOperations());
    } else {
      throw core::HostError(
          "The host can only generate toolpaths of operations, folders and setups, not of " +
              (item ? item->objectType() : std::string("a null object")) + ".",
          "CAM.generateToolpath");
    }
  }
  return operations;
}

}  // namespace host::cam
