#include "xcaf_models.h"

#include <map>
#include <string>

#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include "conversions.h"
#include "host/occt/brep.h"

namespace host::occt {

namespace {

std::string nameOf(const TDF_Label& label) {
  Handle(TDataStd_Name) name;
  if (label.IsNull() || !label.FindAttribute(TDataStd_Name::GetID(), name)) {
    return {};
  }
  return TCollection_AsciiString(name->Get()).ToCString();
}

std::string entryOf(const TDF_Label& label) {
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  return entry.ToCString();
}

class ModelCollector {
 public:
  ModelCollector(Handle(XCAFDoc_ShapeTool) shapes, const SolidNamer& nameOfSolid,
                 const BodyShaper& shapeOfBody)
      : shapes_(std::move(shapes)), nameOfSolid_(nameOfSolid), shapeOfBody_(shapeOfBody) {}

  std::vector<core::Ptr<core::Base>> collect() {
    TDF_LabelSequence roots;
    shapes_->GetFreeShapes(roots);
    for (const TDF_Label& root : roots) {
      if (XCAFDoc_ShapeTool::IsAssembly(root)) {
        addComponentsOf(root, TopLoc_Location());
      } else {
        for (const core::Ptr<fusion::BRepBody>& body : bodiesOf(root)) {
          models_.push_back(body);
        }
      }
    }
    return std::move(models_);
  }

 private:
  void addComponentsOf(const TDF_Label& assembly, const TopLoc_Location& placement) {
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(assembly, components, /*getsubchilds=*/false);
    for (const TDF_Label& component : components) {
      TDF_Label part;
      if (!XCAFDoc_ShapeTool::GetReferredShape(component, part)) {
        continue;
      }
      // The component's location places the part inside this assembly; the assembly's own
      // placement applies after it.
      const TopLoc_Location location = placement * XCAFDoc_ShapeTool::GetLocation(component);
      if (XCAFDoc_ShapeTool::IsAssembly(part)) {
        addComponentsOf(part, location);
        continue;
      }
      models_.push_back(makeOccurrence(occurrenceName(component, part),
                                       toMatrix(location.Transformation()), bodiesOf(part)));
    }
  }

  std::string occurrenceName(const TDF_Label& component, const TDF_Label& part) {
    const std::string partName = nameOf(part).empty() ? "Component" : nameOf(part);
    const int instance = ++instancesOf_[entryOf(part)];
    const std::string name = nameOf(component);
    return name.empty() ? partName + ":" + std::to_string(instance) : name;
  }

  const std::vector<core::Ptr<fusion::BRepBody>>& bodiesOf(const TDF_Label& part) {
    const std::string entry = entryOf(part);
    if (const auto known = bodiesOfPart_.find(entry); known != bodiesOfPart_.end()) {
      return known->second;
    }
    std::vector<core::Ptr<fusion::BRepBody>> bodies;
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(part);
    for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
      const std::string name = nameOfSolid_(solids.Current());
      bodies.push_back(makeBody(shapeOfBody_(solids.Current()), bodyName(name)));
    }
    // A part without solids (sheet geometry) is one body of whatever faces it has.
    if (bodies.empty() && TopExp_Explorer(shape, TopAbs_FACE).More()) {
      bodies.push_back(makeBody(shapeOfBody_(shape), bodyName({})));
    }
    return bodiesOfPart_.emplace(entry, std::move(bodies)).first->second;
  }

  std::string bodyName(const std::string& fromFile) {
    return fromFile.empty() ? "Body" + std::to_string(++unnamedBodies_) : fromFile;
  }

  Handle(XCAFDoc_ShapeTool) shapes_;
  const SolidNamer& nameOfSolid_;
  const BodyShaper& shapeOfBody_;
  std::vector<core::Ptr<core::Base>> models_;
  std::map<std::string, std::vector<core::Ptr<fusion::BRepBody>>> bodiesOfPart_;
  std::map<std::string, int> instancesOf_;
  int unnamedBodies_ = 0;
};

}  // namespace

std::vector<core::Ptr<core::Base>> modelsOf(const Handle(TDocStd_Document) & document,
                                            const SolidNamer& nameOfSolid,
                                            const BodyShaper& shapeOfBody) {
  return ModelCollector(XCAFDoc_DocumentTool::ShapeTool(document->Main()), nameOfSolid, shapeOfBody)
      .collect();
}

std::vector<TopoDS_Shape> partShapesOf(const Handle(TDocStd_Document) & document) {
  TDF_LabelSequence labels;
  XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetShapes(labels);
  std::vector<TopoDS_Shape> parts;
  for (const TDF_Label& label : labels) {
    if (!XCAFDoc_ShapeTool::IsAssembly(label)) {
      parts.push_back(XCAFDoc_ShapeTool::GetShape(label));
    }
  }
  return parts;
}

}  // namespace host::occt
