#include <stdexcept>

#include "vantor/operations/operations.h"

namespace vantor {

std::vector<Ptr<host::cam::Tool>> _helper_query_tools(const LibraryPtr& library,
                                                      const std::vector<ToolCriterion>& criteria) {
  if (!library) {
    throw std::invalid_argument("No tool library to query");
  }
  const Ptr<host::cam::ToolQuery> query = library->createQuery();
  const Ptr<host::cam::NamedValues> query_criteria = query->criteria();
  for (const ToolCriterion& criterion : criteria) {
    query_criteria->add(criterion.name, criterion.value);
  }
  std::vector<Ptr<host::cam::Tool>> tools;
  for (const Ptr<host::cam::ToolQueryResult>& result : query->execute()) {
    tools.push_back(result->tool());
  }
  return tools;
}

}  // namespace vantor
