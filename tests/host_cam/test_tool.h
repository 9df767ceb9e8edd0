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

struct TestToolSpec {
  std::string name;
  std::string type;  // "drill", "spot drill", "flat end mill" ...
  std::optional<double> diameterCm;
  long long number = 1;
  long long flutes = 2;
};

class TestTool : public Tool {
 public:
  explicit TestTool(const TestToolSpec& spec) : name_(spec.name) {
    auto specs = std::make_shared<std::vector<ParameterSpec>>();
    specs->push_back({"tool_type", ParameterKind::Text, "'" + spec.type + "'", {}, {}});
    specs->push_back({"tool_number", ParameterKind::Integer, std::to_string(spec.number), {}, {}});
    specs->push_back(
        {"tool_numberOfFlutes", ParameterKind::Integer, std::to_string(spec.flutes), {}, {}});
    if (spec.diameterCm) {
      specs->push_back({"tool_diameter",
                        ParameterKind::Length,
                        shortestNumberText(*spec.diameterCm) + " cm",
                        {},
                        {}});
    }
    store_ = ParameterStore::create(std::move(specs), true);
  }

  std::string name() const override { return name_; }
  core::Ptr<CAMParameters> parameters() const override { return makeParameters(store_); }

 private:
  std::string name_;
  std::shared_ptr<ParameterStore> store_;
};

inline core::Ptr<Tool> makeTool(const TestToolSpec& spec) {
  return std::make_shared<TestTool>(spec);
}

}  // namespace host::cam::testing_support
