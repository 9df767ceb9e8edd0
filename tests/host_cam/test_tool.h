#pragma once

// A tool as a tool library would hand it out, for tests that need one before any library is
// read: a name and a few read-only parameters.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/api/cam/tools.h"
#include "host/cam/expression.h"
#include "host/cam/parameter_store.h"

namespace host::cam::testing_support {

struct TestToolData {
  std::string name;
  std::string type;  // "drill", "spot drill", "flat end mill" ...
  std::optional<double> diameterCm;
  long long number = 1;
  long long flutes = 2;
};

class TestTool : public Tool {
 public:
  explicit TestTool(const TestToolData& data) : name_(data.name) {
    auto definitions = std::make_shared<std::vector<ParameterDefinition>>();
    definitions->push_back({"tool_type", ParameterKind::Text, "'" + data.type + "'", {}, {}});
    definitions->push_back(
        {"tool_number", ParameterKind::Integer, std::to_string(data.number), {}, {}});
    definitions->push_back(
        {"tool_numberOfFlutes", ParameterKind::Integer, std::to_string(data.flutes), {}, {}});
    if (data.diameterCm) {
      definitions->push_back({"tool_diameter",
                              ParameterKind::Length,
                              shortestNumberText(*data.diameterCm) + " cm",
                              {},
                              {}});
    }
    store_ = ParameterStore::create(std::move(definitions), true);
  }

  std::string name() const override { return name_; }
  core::Ptr<CAMParameters> parameters() const override { return makeParameters(store_); }

 private:
  std::string name_;
  std::shared_ptr<ParameterStore> store_;
};

inline core::Ptr<Tool> makeTool(const TestToolData& data) {
  return std::make_shared<TestTool>(data);
}

}  // namespace host::cam::testing_support
