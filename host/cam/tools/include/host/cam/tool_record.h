#pragma once

// One entry of a tool library as the host reads it from the library file: plain data, lengths
// already converted to centimetres and angles to radians.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host::cam::tools {

// The unit a library entry writes its geometry in.
enum class ToolUnit { Millimeters, Inches };

// One turned section of a tool holder, from the tool's end of the holder upward: its height and
// its diameters at the bottom and at the top, in cm.
struct HolderSegment {
  double height = 0.0;
  double lowerDiameter = 0.0;
  double upperDiameter = 0.0;
};

struct ToolRecord {
  std::string type;  // "drill", "spot drill", "tap right hand", "thread mill", "holder", ...
  ToolUnit unit = ToolUnit::Millimeters;
  // The name the host shows: the description when it has one, else e.g. "Ø6.8 mm drill".
  std::string name;
  std::string description;
  std::string productId;
  std::string vendor;

  std::optional<std::int64_t> number;  // post-process number
  std::optional<std::int64_t> flutes;

  // Lengths in cm.
  std::optional<double> diameter;
  // A single pitch (taps, single-pitch thread mills). A pitch of 0 in the file means none.
  std::optional<double> threadPitch;
  // The pitch range a thread mill can cut; both set or neither, minimum <= maximum.
  std::optional<double> threadPitchMin;
  std::optional<double> threadPitchMax;
  std::optional<double> fluteLength;
  std::optional<double> overallLength;
  std::optional<double> bodyLength;
  std::optional<double> shoulderLength;
  std::optional<double> shaftDiameter;
  std::optional<double> cornerRadius;
  std::optional<double> tipDiameter;

  // The holder the tool sits in, bottom section first; empty when the entry has none (or one
  // that cannot be read, which costs the holder, not the tool).
  std::vector<HolderSegment> holder;

  // Angles in radians.
  std::optional<double> pointAngle;
  std::optional<double> taperAngle;
};

// Holders and probes are library entries too, but they cut nothing: no cutting query (by
// diameter or pitch) finds them.
bool isCuttingTool(const ToolRecord& tool);

// The text the host writes for a unit in expressions and names: "mm" or "in".
const char* unitSymbol(ToolUnit unit);

}  // namespace host::cam::tools
