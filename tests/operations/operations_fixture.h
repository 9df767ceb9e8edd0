#pragma once

// A running simulated host with a fresh APPDATA, a document whose active setup machines a real
// part, the part's hole records from the hole analysis, and tool libraries written in the
// host's format and opened as the add-in opens them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "host/api/adsk.h"
#include "host/occt/part_builder.h"
#include "host/sim/sim_host.h"
#include "tool_library_writer.h"
#include "vantor/holes/hole_analysis.h"
#include "vantor/operations/operations.h"

namespace vantor::testing_support {

using host::core::Ptr;
using host::fusion::BRepBody;
using host::fusion::BRepFace;
using host::occt::PartBuilder;
using host::sim::OperationNode;
using vantor::testing::ToolEntry;

class OperationsTest : public ::testing::Test {
 protected:
  OperationsTest() {
    std::random_device random;
    scratch_ = std::filesystem::temp_directory_path() /
               ("vantor_operations_test_" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(scratch_);
    if (const char* old = std::getenv("APPDATA")) {
      previous_appdata_ = old;
    }
    setenv("APPDATA", scratch_.c_str(), 1);
  }
  ~OperationsTest() override {
    if (previous_appdata_) {
      setenv("APPDATA", previous_appdata_->c_str(), 1);
    } else {
      unsetenv("APPDATA");
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }

  // Opens a document with the part's body and one active setup machining it, WCS = model.
  SetupPtr open_part(const PartBuilder& part) {
    body_ = part.body("Part");
    auto document = host_.openDocument("Part", {body_});
    setup_ = document->addSetup("Setup1", {body_});
    return setup_;
  }
  // The hole records the analysis gives for the open part, in its order.
  std::vector<HoleRecord> holes() {
    const auto records = _helper_analyze_all_holes(setup_, setup_->models(), {0, 0, 1},
                                                   host::core::Matrix3D::create(), ui_);
    return records ? *records : std::vector<HoleRecord>{};
  }
  // The record of the hole whose top face has this diameter (mm); fails the test when none.
  static HoleRecord hole_of(const std::vector<HoleRecord>& records, double top_diameter_mm) {
    for (const HoleRecord& record : records) {
      if (std::abs(record.actual_diameters_cm.front() * 10 - top_diameter_mm) < 1e-6) {
        return record;
      }
    }
    ADD_FAILURE() << "no hole of " << top_diameter_mm << " mm";
    return {};
  }

  // Writes a library of these tools and opens it as the add-in does.
  LibraryPtr library(const std::vector<ToolEntry>& tools, const std::string& name = "Shop.json") {
    vantor::testing::writeToolLibrary(scratch_, name, tools);
    const auto library =
        host::cam::CAMManager::get()->libraryManager()->toolLibraries()->toolLibraryAtURL(
            host::core::URL::create("toollibraryroot://Local/" + name));
    EXPECT_TRUE(library) << name;
    return library;
  }

  OperationsPtr top_level() { return setup_->operations(); }

  // The setup's tree (the active setup's) as the browser shows it.
  std::vector<OperationNode> tree() { return host_.driver().operationTree(); }
  std::vector<std::string> messages() { return host_.driver().messageTexts(); }
  std::size_t calls(const std::string& call) { return host_.driver().hostCallCount(call); }

  // Names of the operations of a collection the creators returned, in order.
  static std::vector<std::string> names(const host::core::ObjectCollection& ops) {
    std::vector<std::string> result;
    for (const auto& item : ops) {
      const auto operation = host::cam::Operation::cast(item);
      result.push_back(operation ? operation->name() : "<not an operation>");
    }
    return result;
  }
  // Entity tokens of faces, to compare with what an operation machines.
  static std::vector<std::string> tokens(const std::vector<Ptr<BRepFace>>& faces) {
    std::vector<std::string> result;
    for (const auto& face : faces) {
      result.push_back(face->entityToken());
    }
    return result;
  }
  // The current expression of a written parameter of a tree node; empty when not written.
  static std::string written(const OperationNode& node, const std::string& name) {
    for (const auto& [parameter, expression] : node.writtenParameters) {
      if (parameter == name) {
        return expression;
      }
    }
    return "";
  }
  static std::vector<std::string> written_names(const OperationNode& node) {
    std::vector<std::string> result;
    for (const auto& entry : node.writtenParameters) {
      result.push_back(entry.first);
    }
    return result;
  }

  host::sim::SimHost host_;
  UiPtr ui_ = host_.userInterface();
  Ptr<BRepBody> body_;
  SetupPtr setup_;
  // A material with every kind of cutting data.
  MaterialRecord material_ = MaterialRecord::parse(R"({
    "Drilling": {"Vc": 20, "fn_tiers": [[2, 0.03], [4, 0.06], [6, 0.09], [12, 0.15]]},
    "Tapping": {"Vc": 10, "fn_is_pitch": true},
    "Milling": {"Vc": 150, "fz": 0.08}
  })");

 private:
  std::filesystem::path scratch_;
  std::optional<std::string> previous_appdata_;
};

// A library entry with its description set, so that the host names the tool after it.
inline ToolEntry named(ToolEntry entry, const std::string& description) {
  entry.description = description;
  return entry;
}

}  // namespace vantor::testing_support
