#include "operation_trim.h"

#include <vector>

namespace vantor::cli {

namespace {

using host::core::Base;
using host::core::Ptr;

enum class Selection { UNCHANGED, CHANGED, EMPTIED };

// Takes the faces out of each geometry parameter of the operation.
Selection take_faces_out_of(const host::cam::OperationBase& operation,
                            const std::set<std::string>& face_tokens) {
  Selection result = Selection::UNCHANGED;
  const auto parameters = operation.parameters();
  for (std::size_t i = 0; parameters && i < parameters->count(); ++i) {
    const auto parameter = parameters->item(i);
    const auto geometry =
        parameter ? host::cam::CadObjectParameterValue::cast(parameter->value()) : nullptr;
    if (!geometry) {
      continue;
    }
    const std::vector<Ptr<Base>> before = geometry->value();
    std::vector<Ptr<Base>> kept;
    for (const auto& object : before) {
      const auto face = host::fusion::BRepFace::cast(object);
      if (!face || face_tokens.count(face->entityToken()) == 0) {
        kept.push_back(object);
      }
    }
    if (kept.size() == before.size()) {
      continue;
    }
    if (kept.empty()) {
      return Selection::EMPTIED;
    }
    geometry->value(kept);
    result = Selection::CHANGED;
  }
  return result;
}

void trim_list(const Ptr<host::cam::Operations>& operations,
               const std::set<std::string>& face_tokens, OperationTrim& trim) {
  // The list shrinks as items are deleted: walk a copy of it.
  std::vector<Ptr<host::cam::OperationBase>> items(operations->begin(), operations->end());
  for (const auto& item : items) {
    if (const auto folder = host::cam::CAMFolder::cast(item)) {
      const auto inside = folder->operations();
      const bool had_operations = inside->count() > 0;
      trim_list(inside, face_tokens, trim);
      if (had_operations && inside->count() == 0) {
        folder->deleteMe();
      }
      continue;
    }
    switch (take_faces_out_of(*item, face_tokens)) {
      case Selection::UNCHANGED:
        break;
      case Selection::CHANGED:
        trim.changed.add(item);
        break;
      case Selection::EMPTIED:
        trim.deleted_operations += item->deleteMe() ? 1 : 0;
        break;
    }
  }
}

}  // namespace

OperationTrim take_faces_out(const Ptr<host::cam::Operations>& operations,
                             const std::set<std::string>& face_tokens) {
  OperationTrim trim;
  if (operations && !face_tokens.empty()) {
    trim_list(operations, face_tokens, trim);
  }
  return trim;
}

}  // namespace vantor::cli
