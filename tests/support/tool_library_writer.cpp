#include "tool_library_writer.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vantor::testing {

namespace {

using nlohmann::ordered_json;

// A guid of the host's shape, distinct per tool of a library.
std::string guidFor(std::size_t index) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "0bd0c1b5-7f6a-4d3e-9a21-%012zx", index + 1);
  return buffer;
}

ordered_json toolEntry(const ToolEntry& tool, std::size_t index) {
  ordered_json entry;
  entry["BMC"] = "carbide";
  entry["GRADE"] = "Mill Generic";
  entry["description"] = tool.description;
  entry["guid"] = guidFor(index);
  entry["product-id"] = tool.productId;
  entry["product-link"] = "";
  entry["type"] = tool.type;
  entry["unit"] = tool.inInches ? "inches" : "millimeters";
  entry["vendor"] = tool.vendor;
  if (tool.type == "holder") {
    entry["segments"] =
        ordered_json::array({{{"height", 40}, {"lower-diameter", 32}, {"upper-diameter", 32}}});
    if (tool.number) {  // real holders have none; tests may number them to tell them apart
      entry["post-process"] = {{"number", *tool.number}};
    }
    return entry;
  }
  ordered_json geometry = ordered_json::object();
  const auto put = [&geometry](const char* key, const auto& value) {
    if (value) {
      geometry[key] = *value;
    }
  };
  put("DC", tool.diameter);
  put("LCF", tool.fluteLength);
  put("NOF", tool.flutes);
  put("OAL", tool.overallLength);
  put("SIG", tool.pointAngle);
  put("TP", tool.pitch);
  put("TPN", tool.pitchMin);
  put("TPX", tool.pitchMax);
  geometry["HAND"] = true;
  entry["geometry"] = geometry;
  entry["holder"] = {{"description", "ER32 collet chuck"}, {"type", "holder"}};
  ordered_json postProcess = {
      {"break-control", false}, {"comment", ""}, {"live", true}, {"manual-tool-change", false}};
  if (tool.number) {
    postProcess["number"] = *tool.number;
  }
  if (tool.lengthOffset) {
    postProcess["length-offset"] = *tool.lengthOffset;
  }
  if (tool.diameterOffset) {
    postProcess["diameter-offset"] = *tool.diameterOffset;
  }
  entry["post-process"] = postProcess;
  entry["start-values"] = {
      {"presets",
       ordered_json::array({{{"description", ""}, {"f_n", 0.1}, {"n", 5000}, {"v_c", 100}}})}};
  return entry;
}

void writeText(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << text;
  if (!out) {
    throw std::runtime_error("could not write " + file.string());
  }
}

}  // namespace

ToolEntry drill(double diameter) {
  ToolEntry tool;
  tool.type = "drill";
  tool.diameter = diameter;
  tool.flutes = 2;
  tool.pointAngle = 118.0;
  tool.fluteLength = diameter * 5.0;
  tool.overallLength = diameter * 12.0;
  return tool;
}

ToolEntry spotDrill(double diameter) {
  ToolEntry tool = drill(diameter);
  tool.type = "spot drill";
  tool.pointAngle = 90.0;
  tool.fluteLength = diameter;
  return tool;
}

ToolEntry tapRightHand(double diameter, double pitch) {
  ToolEntry tool;
  tool.type = "tap right hand";
  tool.diameter = diameter;
  tool.pitch = pitch;
  tool.flutes = 3;
  tool.fluteLength = diameter * 2.0;
  tool.overallLength = diameter * 10.0;
  return tool;
}

ToolEntry threadMill(double diameter) {
  ToolEntry tool;
  tool.type = "thread mill";
  tool.diameter = diameter;
  tool.flutes = 3;
  tool.fluteLength = diameter * 2.0;
  tool.overallLength = diameter * 10.0;
  return tool;
}

ToolEntry flatEndMill(double diameter) {
  ToolEntry tool;
  tool.type = "flat end mill";
  tool.diameter = diameter;
  tool.flutes = 4;
  tool.fluteLength = diameter * 3.0;
  tool.overallLength = diameter * 10.0;
  return tool;
}

ToolEntry holder(std::string description) {
  ToolEntry tool;
  tool.type = "holder";
  tool.description = std::move(description);
  return tool;
}

std::string toolLibraryJson(const std::vector<ToolEntry>& tools) {
  ordered_json data = ordered_json::array();
  for (std::size_t index = 0; index < tools.size(); ++index) {
    data.push_back(toolEntry(tools[index], index));
  }
  ordered_json library;
  library["data"] = data;
  library["version"] = 36;
  return library.dump(2);
}

std::filesystem::path localLibraryFolder(const std::filesystem::path& appdata) {
  return appdata / "Autodesk" / "CAM360" / "libraries" / "Local";
}

std::filesystem::path writeToolLibrary(const std::filesystem::path& appdata,
                                       const std::string& relativePath,
                                       const std::vector<ToolEntry>& tools) {
  return writeLibraryText(appdata, relativePath, toolLibraryJson(tools));
}

std::filesystem::path writeLibraryText(const std::filesystem::path& appdata,
                                       const std::string& relativePath, const std::string& text) {
  const auto file = localLibraryFolder(appdata) / relativePath;
  writeText(file, text);
  return file;
}

}  // namespace vantor::testing
