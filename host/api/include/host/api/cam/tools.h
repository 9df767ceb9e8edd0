#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/api/cam/parameters.h"
#include "host/api/core/base.h"
#include "host/api/core/values.h"

namespace host::cam {

using core::Ptr;

// A cutting tool (or holder, probe ...) of a tool library. Its data are parameters:
// "tool_type" (text, e.g. "drill", "spot drill", "tap right hand", "thread mill",
// "flat end mill"), "tool_number" (integer), "tool_diameter" (length, cm),
// "tool_numberOfFlutes" (integer), "tool_threadPitch" (length, cm), "tool_description" ...
// A tool only has the parameters that its kind and its library entry give it.
class Tool : public core::Base {
 public:
  ~Tool() override;
  std::string objectType() const override;
  static Ptr<Tool> cast(const Ptr<core::Base>& object) { return core::castTo<Tool>(object); }

  // The name the host shows for the tool.
  virtual std::string name() const = 0;
  virtual Ptr<CAMParameters> parameters() const = 0;
};

// Named criteria of a query, in the order added.
class NamedValues : public core::Base {
 public:
  ~NamedValues() override;
  std::string objectType() const override;

  // Adds (or replaces) a criterion. Returns false for an empty name.
  virtual bool add(const std::string& name, const core::ValueInput& value) = 0;
  virtual std::size_t count() const = 0;
  // Name and value of the criterion at `index`; false when out of range.
  virtual bool getByIndex(std::size_t index, std::string& name, core::ValueInput& value) const = 0;
};

class ToolQueryResult : public core::Base {
 public:
  ~ToolQueryResult() override;
  std::string objectType() const override;
  virtual Ptr<Tool> tool() const = 0;
};

// A search of one library's tools. Known criteria: "tool_type" (text, exact),
// "tool_diameter" and "tool_threadPitch" (reals in cm, matched within the host's tolerance).
class ToolQuery : public core::Base {
 public:
  ~ToolQuery() override;
  std::string objectType() const override;

  virtual Ptr<NamedValues> criteria() const = 0;
  // The tools meeting every criterion, in library order. Throws HostError for an unknown
  // criterion or a value of the wrong kind.
  virtual std::vector<Ptr<ToolQueryResult>> execute() const = 0;
};

class ToolLibrary : public core::Base {
 public:
  ~ToolLibrary() override;
  std::string objectType() const override;
  static Ptr<ToolLibrary> cast(const Ptr<core::Base>& object) {
    return core::castTo<ToolLibrary>(object);
  }

  virtual std::size_t count() const = 0;
  // Null when out of range.
  virtual Ptr<Tool> item(std::size_t index) const = 0;
  virtual Ptr<ToolQuery> createQuery() const = 0;
};

class ToolLibraries : public core::Base {
 public:
  ~ToolLibraries() override;
  std::string objectType() const override;

  // The library behind a URL such as "toollibraryroot://Local/Shop/Drills.json", or null when
  // there is none (no such file, a file that is not a library, a path leaving the root).
  virtual Ptr<ToolLibrary> toolLibraryAtURL(const Ptr<core::URL>& url) const = 0;
};

class CAMLibraryManager : public core::Base {
 public:
  ~CAMLibraryManager() override;
  std::string objectType() const override;
  virtual Ptr<ToolLibraries> toolLibraries() const = 0;
};

}  // namespace host::cam
