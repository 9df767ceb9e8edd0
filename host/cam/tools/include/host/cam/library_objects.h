#pragma once

// The host objects behind the tool-library part of the API: the library manager, the local
// libraries by URL, a library's tools, and tool queries.

#include <vector>

#include "host/api/cam/tools.h"
#include "host/cam/tool_record.h"

namespace host::cam::tools {

// A tool of an opened library, with read-only parameters made from its library entry.
class LibraryTool : public Tool {
 public:
  explicit LibraryTool(ToolRecord record);
  ~LibraryTool() override;

  std::string name() const override;
  Ptr<CAMParameters> parameters() const override;

  // The entry the tool was read from, for the host's own use.
  const ToolRecord& record() const { return record_; }

 private:
  ToolRecord record_;
  Ptr<CAMParameters> parameters_;
};

// An opened library holding these tools in this order. Each tool object is made once, so every
// query of the library hands out the same objects.
Ptr<ToolLibrary> makeToolLibrary(std::vector<ToolRecord> tools);

// The host's library manager. Its libraries come from the local library folder of the APPDATA
// that is set when a library is opened; each opening reads the file anew.
Ptr<CAMLibraryManager> makeLocalLibraryManager();

}  // namespace host::cam::tools
