#include "host/cam/library_objects.h"

#include <memory>
#include <utility>

#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "host/cam/local_library_root.h"
#include "host/cam/tool_library_reader.h"
#include "host/cam/tool_matching.h"
#include "tool_parameters.h"

namespace host::cam::tools {

namespace {

// A library's tools and, at the same places, their match keys.
struct LibraryTools {
  std::vector<Ptr<LibraryTool>> tools;
  std::vector<ToolMatchKey> keys;
};

class QueryCriteria : public NamedValues {
 public:
  bool add(const std::string& name, const core::ValueInput& value) override {
    core::hostCall("NamedValues.add");
    if (name.empty()) {
      return false;
    }
    for (auto& entry : entries_) {
      if (entry.first == name) {
        entry.second = value;
        return true;
      }
    }
    entries_.emplace_back(name, value);
    return true;
  }
  std::size_t count() const override {
    core::hostCall("NamedValues.count");
    return entries_.size();
  }
  bool getByIndex(std::size_t index, std::string& name, core::ValueInput& value) const override {
    core::hostCall("NamedValues.getByIndex");
    if (index >= entries_.size()) {
      return false;
    }
    name = entries_[index].first;
    value = entries_[index].second;
    return true;
  }

  // The criteria in the order added, checked. Throws HostError reported at `where`.
  std::vector<ToolCriterion> checked(const char* where) const {
    std::vector<ToolCriterion> criteria;
    criteria.reserve(entries_.size());
    for (const auto& [name, value] : entries_) {
      criteria.push_back(checkedCriterion(name, value, where));
    }
    return criteria;
  }

 private:
  std::vector<std::pair<std::string, core::ValueInput>> entries_;
};

class QueryResult : public ToolQueryResult {
 public:
  explicit QueryResult(Ptr<Tool> tool) : tool_(std::move(tool)) {}
  Ptr<Tool> tool() const override {
    core::hostCall("ToolQueryResult.tool");
    return tool_;
  }

 private:
  Ptr<Tool> tool_;
};

class LibraryQuery : public ToolQuery {
 public:
  explicit LibraryQuery(std::shared_ptr<const LibraryTools> tools)
      : tools_(std::move(tools)), criteria_(std::make_shared<QueryCriteria>()) {}

  Ptr<NamedValues> criteria() const override {
    core::hostCall("ToolQuery.criteria");
    return criteria_;
  }

  std::vector<Ptr<ToolQueryResult>> execute() const override {
    core::hostCall("ToolQuery.execute");
    const std::vector<ToolCriterion> criteria = criteria_->checked("ToolQuery.execute");
    std::vector<Ptr<ToolQueryResult>> results;
    for (std::size_t index = 0; index < tools_->keys.size(); ++index) {
      bool meetsAll = true;
      for (const auto& criterion : criteria) {
        if (!meetsCriterion(tools_->keys[index], criterion)) {
          meetsAll = false;
          break;
        }
      }
      if (meetsAll) {
        results.push_back(std::make_shared<QueryResult>(tools_->tools[index]));
      }
    }
    return results;
  }

 private:
  std::shared_ptr<const LibraryTools> tools_;
  std::shared_ptr<QueryCriteria> criteria_;
};

class OpenedLibrary : public ToolLibrary {
 public:
  explicit OpenedLibrary(std::shared_ptr<const LibraryTools> tools) : tools_(std::move(tools)) {}

  std::size_t count() const override {
    core::hostCall("ToolLibrary.count");
    return tools_->tools.size();
  }
  Ptr<Tool> item(std::size_t index) const override {
    core::hostCall("ToolLibrary.item");
    return index < tools_->tools.size() ? tools_->tools[index] : nullptr;
  }
  Ptr<ToolQuery> createQuery() const override {
    core::hostCall("ToolLibrary.createQuery");
    return std::make_shared<LibraryQuery>(tools_);
  }

 private:
  std::shared_ptr<const LibraryTools> tools_;
};

class LocalToolLibraries : public ToolLibraries {
 public:
  Ptr<ToolLibrary> toolLibraryAtURL(const Ptr<core::URL>& url) const override {
    core::hostCall("ToolLibraries.toolLibraryAtURL");
    if (!url) {
      throw core::HostError("No URL given.", "ToolLibraries.toolLibraryAtURL");
    }
    const auto root = localLibraryRoot();
    if (!root) {
      return nullptr;
    }
    const auto file = resolveLocalLibraryUrl(url->toString(), *root);
    if (!file) {
      return nullptr;
    }
    ToolLibraryParse library = readToolLibraryFile(*file);
    if (!library.tools) {
      return nullptr;
    }
    return makeToolLibrary(std::move(*library.tools));
  }
};

class LocalLibraryManager : public CAMLibraryManager {
 public:
  Ptr<ToolLibraries> toolLibraries() const override {
    core::hostCall("CAMLibraryManager.toolLibraries");
    return libraries_;
  }

 private:
  Ptr<ToolLibraries> libraries_ = std::make_shared<LocalToolLibraries>();
};

}  // namespace

LibraryTool::LibraryTool(ToolRecord record)
    : record_(std::move(record)), parameters_(makeToolParameters(record_)) {}
LibraryTool::~LibraryTool() = default;

std::string LibraryTool::name() const {
  core::hostCall("Tool.name");
  return record_.name;
}

Ptr<CAMParameters> LibraryTool::parameters() const {
  core::hostCall("Tool.parameters");
  return parameters_;
}

Ptr<ToolLibrary> makeToolLibrary(std::vector<ToolRecord> tools) {
  auto objects = std::make_shared<LibraryTools>();
  objects->tools.reserve(tools.size());
  objects->keys.reserve(tools.size());
  for (auto& record : tools) {
    objects->keys.push_back(matchKeyOf(record));
    objects->tools.push_back(std::make_shared<LibraryTool>(std::move(record)));
  }
  return std::make_shared<OpenedLibrary>(std::move(objects));
}

Ptr<CAMLibraryManager> makeLocalLibraryManager() {
  return std::make_shared<LocalLibraryManager>();
}

}  // namespace host::cam::tools
