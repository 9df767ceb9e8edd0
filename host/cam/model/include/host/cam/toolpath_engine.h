#pragma once

// The seam between the host's CAM model and the code that computes toolpaths.
//
// When the add-in asks for toolpaths, the host copies everything an operation's toolpath
// depends on into an `OperationSnapshot` on its user-interface thread, and hands the snapshots
// to a `ToolpathEngine` on its worker thread. The snapshot is plain data: it holds no host
// object, so the engine may read it on any thread without touching the host. The engine's
// `ToolpathResult` comes back to the user-interface thread, where the host stores it on the
// operation.

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "host/cam/toolpath/height_field.h"
#include "host/cam/toolpath/operation_data.h"

namespace host::cam {

// A cutting tool as the engine sees it. Lengths in millimetres, angles in degrees. Every
// number is optional: a tool only has the data its library entry gives it.
struct ToolData {
  std::string type;                 // "tool_type", e.g. "drill", "spot drill", "tap right hand"
  std::string name;                 // the name the host shows
  std::optional<long long> number;  // "tool_number"
  std::optional<long long> lengthOffset;    // "tool_lengthOffset", the H register
  std::optional<long long> diameterOffset;  // "tool_diameterOffset", the D register
  std::optional<double> diameterMm;         // "tool_diameter"
  std::optional<long long> flutes;          // "tool_numberOfFlutes"
  std::optional<double> threadPitchMm;      // "tool_threadPitch"
  std::optional<double> pointAngleDeg;      // "tool_pointAngle" (drills, spot drills)
  std::optional<double> fluteLengthMm;      // "tool_fluteLength"
  std::optional<double> overallLengthMm;    // "tool_overallLength"
  std::optional<double> bodyLengthMm;       // "tool_bodyLength", the length below the holder
  std::optional<double> cornerRadiusMm;     // "tool_cornerRadius"
  // A thread mill made for a range of pitches: "tool_threadPitchMin" .. "tool_threadPitchMax".
  std::optional<double> threadPitchMinMm;
  std::optional<double> threadPitchMaxMm;
};

// The evaluated value of one operation parameter, in the host's units for its kind:
//   length, feed per revolution   -> `number` in cm
//   angle                         -> `number` in rad
//   time                          -> `number` in s
//   spindle speed                 -> `number` in rpm
//   feed rate                     -> `number` in cm/min
//   integer                       -> `number` (a whole number)
//   boolean                       -> `boolean`
//   choice, text                  -> `text` (a choice without its quotes, e.g. deep-drilling)
//   geometry                      -> nothing here; see OperationSnapshot::faces
struct ParameterData {
  enum class Kind {
    Choice,
    Boolean,
    Length,
    Angle,
    Time,
    SpindleSpeed,
    FeedPerRevolution,
    FeedRate,
    Integer,
    Text,
    Geometry
  };
  Kind kind = Kind::Length;
  std::string expression;  // as written, e.g. "-1.0 mm"
  double number = 0.0;
  bool boolean = false;
  std::string text;
  // In a snapshot: the operation set this parameter; false when it holds the host's default,
  // which leaves the engine free to choose (e.g. a peck depth that suits the drill).
  bool written = false;
};

// A face of a geometry parameter, in the setup's work coordinate system (WCS), millimetres.
// For a cylinder: `axisPoint` lies on the axis, `axisDirection` is the unit axis pointing
// towards the WCS +Z side (towards the opening of a hole drilled from the top), and the face
// spans the axis coordinates `bottom` .. `top` measured from `axisPoint` along
// `axisDirection` (so the face's upper rim centre is axisPoint + top * axisDirection).
struct FaceData {
  std::string parameter;    // the geometry parameter holding it, e.g. "holeFaces"
  std::string entityToken;  // the face's token in the document
  bool isCylinder = false;  // only cylinders carry the axis data below
  double axisPoint[3] = {0.0, 0.0, 0.0};
  double axisDirection[3] = {0.0, 0.0, 1.0};
  double radiusMm = 0.0;
  double top = 0.0;
  double bottom = 0.0;
  // The face's lower rim meets a downward-facing plane: the hole comes out of the part there
  // (a through hole) rather than ending on a drill point or a floor.
  bool opensBelow = false;
};

// Everything one operation's toolpath depends on, copied when generation starts.
struct OperationSnapshot {
  std::string name;      // the operation's name, e.g. "Drill ⌀6.800 mm"
  std::string strategy;  // "drill", "thread", "bore", ...
  std::string setupName;
  std::optional<ToolData> tool;  // nothing when the operation has no tool
  // Every parameter the operation offers (dependent ones only when they are in force), by name.
  std::map<std::string, ParameterData> parameters;
  // The faces of every geometry parameter, parameter by parameter, each in its order.
  std::vector<FaceData> faces;
  // The highest point of the setup's models in its WCS (mm), when the host knows it: the
  // clearance and retract heights must clear the whole part, not only the holes.
  std::optional<double> partTopMm;
  // The setup's material seen from above in its WCS (mm), shared by the operations of one
  // generation, when the host could measure it: heights per hole and between holes.
  std::shared_ptr<const toolpath::HeightField> partHeights;
  // Bores only: the holes that the setup's operations before this one cut (WCS, mm), so that
  // a bore knows whether it starts in a drilled hole or in solid material.
  std::optional<std::vector<toolpath::OpenedHole>> openedBefore;

  const ParameterData* parameter(const std::string& parameterName) const {
    const auto found = parameters.find(parameterName);
    return found == parameters.end() ? nullptr : &found->second;
  }
};

// The toolpath itself; defined by the toolpath engine that computes it.
struct Toolpath;

// The outcome for one operation: a toolpath, or the host's reason why there is none.
struct ToolpathResult {
  bool valid = false;
  // Why the operation has no toolpath, as the host tells the user, e.g. "No tool selected.";
  // empty when valid.
  std::string error;
  // Null when the engine only validates.
  std::shared_ptr<const Toolpath> toolpath;

  static ToolpathResult success(std::shared_ptr<const Toolpath> path = nullptr) {
    return {true, {}, std::move(path)};
  }
  static ToolpathResult failure(std::string reason) { return {false, std::move(reason), nullptr}; }
};

// Computes toolpaths. `generate` runs on the host's worker thread, one operation at a time, and
// reads only its snapshot.
class ToolpathEngine {
 public:
  virtual ~ToolpathEngine() = default;
  virtual ToolpathResult generate(const OperationSnapshot& operation) = 0;
  // The same for a generation that may be cancelled: once `stop` is requested, an engine that
  // honours it returns a failure soon (the machining engine within a second). Engines whose
  // work is short need not override it.
  virtual ToolpathResult generateStoppable(const OperationSnapshot& operation,
                                           std::stop_token stop) {
    (void)stop;
    return generate(operation);
  }
};

// The checks the host makes before it computes any toolpath: a tool, geometry, and a tool that
// can machine that geometry (a drill or tap no larger than the hole, a milling tool smaller than
// the bore). Returns the reason when the operation cannot be machined.
std::optional<std::string> validateOperation(const OperationSnapshot& operation);

// An engine that only validates: valid operations get an empty toolpath.
class ValidatingToolpathEngine : public ToolpathEngine {
 public:
  ToolpathResult generate(const OperationSnapshot& operation) override;
};

// The engine a new host uses.
std::shared_ptr<ToolpathEngine> makeDefaultToolpathEngine();

}  // namespace host::cam
