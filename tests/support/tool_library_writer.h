#pragma once

// Tool libraries for tests, written in the host's own file format (what the host's tool
// library editor saves): `{"data": [...], "version": 36}`, every tool with its type, unit,
// geometry (DC, NOF, TP, TPN/TPX, SIG, LCF, OAL, ...), post-process number, description,
// guid and a cutting preset; holders as entries without geometry.
//
//   auto appdata = ...;  // the test's APPDATA
//   vantor::testing::writeToolLibrary(appdata, "Shop/Drills.json", {
//       vantor::testing::drill(6.8),
//       vantor::testing::drill(0.25).inches(),
//       vantor::testing::tapRightHand(8.0, 1.25),
//       vantor::testing::threadMill(4.8).pitchRange(0.5, 1.0),
//       vantor::testing::holder("SK30 ER32"),
//   });
//   // -> opened by the host as "toollibraryroot://Local/Shop/Drills.json"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantor::testing {

// One tool of a test library. Lengths are in the tool's own unit (millimetres unless
// `inches()`), angles in degrees. Fields left empty are not written.
struct ToolEntry {
  std::string type;  // "drill", "spot drill", "tap right hand", "thread mill", "holder", ...
  bool inInches = false;
  std::optional<double> diameter;           // DC
  std::optional<int> flutes;                // NOF
  std::optional<double> pitch;              // TP
  std::optional<double> pitchMin;           // TPN
  std::optional<double> pitchMax;           // TPX
  std::optional<double> pointAngle;         // SIG, degrees
  std::optional<double> fluteLength;        // LCF
  std::optional<double> overallLength;      // OAL
  std::optional<int> number;                // post-process number
  std::optional<long long> lengthOffset;    // post-process length-offset
  std::optional<long long> diameterOffset;  // post-process diameter-offset
  std::string description;
  std::string productId;
  std::string vendor;

  ToolEntry& inches() {
    inInches = true;
    return *this;
  }
  ToolEntry& withNumber(int value) {
    number = value;
    return *this;
  }
  ToolEntry& withOffsets(long long lengthRegister, long long diameterRegister) {
    lengthOffset = lengthRegister;
    diameterOffset = diameterRegister;
    return *this;
  }
  ToolEntry& withDescription(std::string value) {
    description = std::move(value);
    return *this;
  }
  ToolEntry& withFlutes(int value) {
    flutes = value;
    return *this;
  }
  ToolEntry& withPitch(double value) {
    pitch = value;
    return *this;
  }
  ToolEntry& pitchRange(double minimum, double maximum) {
    pitchMin = minimum;
    pitchMax = maximum;
    return *this;
  }
};

// Usual tools with plausible geometry (flutes, lengths, point angle) for their diameter.
ToolEntry drill(double diameter);
ToolEntry spotDrill(double diameter);  // 90° point
ToolEntry tapRightHand(double diameter, double pitch);
ToolEntry threadMill(double diameter);  // give the pitch with `withPitch` or `pitchRange`
ToolEntry flatEndMill(double diameter);
ToolEntry holder(std::string description);

// The JSON text of a library holding `tools` in this order.
std::string toolLibraryJson(const std::vector<ToolEntry>& tools);

// $APPDATA/Autodesk/CAM360/libraries/Local for the given APPDATA folder.
std::filesystem::path localLibraryFolder(const std::filesystem::path& appdata);

// Writes the library to `relativePath` ("Drills.json", "Shop/Drills.json") below the local
// library folder of `appdata`, creating folders as needed; returns the file's full path.
std::filesystem::path writeToolLibrary(const std::filesystem::path& appdata,
                                       const std::string& relativePath,
                                       const std::vector<ToolEntry>& tools);

// Writes any text (a broken library, say) to `relativePath` below the local library folder.
std::filesystem::path writeLibraryText(const std::filesystem::path& appdata,
                                       const std::string& relativePath, const std::string& text);

}  // namespace vantor::testing
