#include "product_models.h"

#include <map>
#include <string>

#include <Interface_EntityIterator.hxx>
#include <Interface_Graph.hxx>
#include <Interface_InterfaceModel.hxx>
#include <NCollection_DataMap.hxx>
#include <StepBasic_Product.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepBasic_ProductDefinitionFormation.hxx>
#include <StepBasic_ProductDefinitionRelationship.hxx>
#include <StepRepr_AssemblyComponentUsage.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_ProductDefinitionShape.hxx>
#include <StepRepr_ProductDefinitionUsage.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Iterator.hxx>
#include <TransferBRep.hxx>
#include <Transfer_TransientProcess.hxx>
#include <XSControl_TransferReader.hxx>
#include <XSControl_WorkSession.hxx>

#include "conversions.h"
#include "host/occt/brep.h"
#include "work_pool.h"

namespace host::occt {

namespace {

using ShapeNames = NCollection_DataMap<TopoDS_Shape, std::string, TopTools_ShapeMapHasher>;

std::string textOf(const Handle(TCollection_HAsciiString) & text) {
  return text.IsNull() ? std::string() : std::string(text->ToCString());
}

bool hasText(const Handle(TCollection_HAsciiString) & text) {
  return !text.IsNull() && text->UsefullLength() > 0;
}

TopoDS_Shape unplaced(const TopoDS_Shape& shape) {
  return shape.Located(TopLoc_Location());
}

// A product's name: its product's name, else its id.
std::string productName(const Handle(StepBasic_ProductDefinition) & definition) {
  const Handle(StepBasic_Product) product =
      definition->Formation().IsNull() ? nullptr : definition->Formation()->OfProduct();
  if (product.IsNull()) {
    return {};
  }
  return hasText(product->Name()) ? textOf(product->Name()) : textOf(product->Id());
}

// A usage's name: the description of the relationship its shape defines, else its name, else
// its id.
std::string usageName(const Handle(StepRepr_NextAssemblyUsageOccurrence) & usage,
                      const Interface_Graph& graph) {
  Handle(StepBasic_ProductDefinitionRelationship) relationship(usage.get());
  for (Interface_EntityIterator users = graph.Sharings(usage); users.More(); users.Next()) {
    const Handle(StepRepr_ProductDefinitionShape) shape =
        Handle(StepRepr_ProductDefinitionShape)::DownCast(users.Value());
    if (!shape.IsNull() && !shape->Definition().ProductDefinitionRelationship().IsNull()) {
      relationship = shape->Definition().ProductDefinitionRelationship();
    }
  }
  if (relationship->HasDescription() && hasText(relationship->Description())) {
    return textOf(relationship->Description());
  }
  return hasText(relationship->Name()) ? textOf(relationship->Name()) : textOf(relationship->Id());
}

}  // namespace

struct ProductModels::Structure {
  std::vector<TopoDS_Shape> roots;
  ShapeNames productNames;                // product shapes (unplaced) and their names
  ShapeNames usageNames;                  // placed product shapes and the names of their usages
  TopTools_IndexedMapOfShape components;  // unplaced shapes that an assembly places

  bool isProduct(const TopoDS_Shape& shape) const { return productNames.IsBound(shape); }

  bool isAssembly(const TopoDS_Shape& shape) const {
    if (shape.ShapeType() != TopAbs_COMPOUND) {
      return false;
    }
    for (TopoDS_Iterator children(shape); children.More(); children.Next()) {
      if (isProduct(unplaced(children.Value()))) {
        return true;
      }
    }
    return false;
  }

  void noteComponentsOf(const TopoDS_Shape& shape) {
    if (!isAssembly(shape)) {
      return;
    }
    for (TopoDS_Iterator children(shape); children.More(); children.Next()) {
      const TopoDS_Shape part = unplaced(children.Value());
      if (components.FindIndex(part) == 0) {
        components.Add(part);
        noteComponentsOf(part);
      }
    }
  }
};

ProductModels::ProductModels(STEPControl_Reader& reader) : structure_(new Structure) {
  for (int i = 1; i <= reader.NbShapes(); ++i) {
    if (!reader.Shape(i).IsNull()) {
      structure_->roots.push_back(reader.Shape(i));
    }
  }
  const Handle(XSControl_WorkSession) session = reader.WS();
  const Handle(Transfer_TransientProcess) process = session->TransferReader()->TransientProcess();
  const Handle(Interface_InterfaceModel) model = session->Model();
  if (process.IsNull() || model.IsNull()) {
    return;
  }
  for (int i = 1; i <= model->NbEntities(); ++i) {
    // By reference: a handle copy per entity writes to every entity of the file.
    const Handle(Standard_Transient)& entity = model->Value(i);
    if (entity->DynamicType() == STANDARD_TYPE(StepRepr_NextAssemblyUsageOccurrence)) {
      const TopoDS_Shape placed = TransferBRep::ShapeResult(process, entity);
      if (!placed.IsNull()) {
        const auto usage = Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity);
        structure_->usageNames.Bind(placed, usageName(usage, session->Graph()));
      }
    } else if (entity->IsKind(STANDARD_TYPE(StepBasic_ProductDefinition))) {
      const TopoDS_Shape shape = TransferBRep::ShapeResult(process, entity);
      if (!shape.IsNull()) {
        const auto definition = Handle(StepBasic_ProductDefinition)::DownCast(entity);
        structure_->productNames.Bind(shape, productName(definition));
      }
    }
  }
  for (const TopoDS_Shape& root : structure_->roots) {
    structure_->noteComponentsOf(unplaced(root));
  }
}

ProductModels::~ProductModels() = default;

namespace {

// Walks the products once to learn which bodies there are and where they go, then makes every
// part's bodies' shapes at once on the workers, then the models in file order.
class Collector {
 public:
  Collector(const ProductModels::Structure& structure, const ProductModels::SolidNamer& namer)
      : structure_(structure), nameOfSolid_(namer) {}

  std::vector<core::Ptr<core::Base>> collect(const ProductModels::BodyShaper& shapeOfBody,
                                             unsigned workers) {
    for (const TopoDS_Shape& root : structure_.roots) {
      const TopoDS_Shape shape = unplaced(root);
      if (structure_.components.FindIndex(shape) != 0) {
        continue;  // placed by an assembly: not a free part
      }
      if (!root.Location().IsIdentity()) {
        // A free shape with a placement of its own stands as one placed copy of itself.
        addComponent(root, TopLoc_Location());
      } else if (structure_.isAssembly(shape)) {
        addComponentsOf(shape, TopLoc_Location());
      } else {
        for (const std::size_t body : bodiesOf(shape)) {
          entries_.push_back({{}, {}, {body}, false});
        }
      }
    }
    const std::vector<TopoDS_Shape> shapes = mapOnWorkers<TopoDS_Shape>(
        plannedBodies_,
        [this, &shapeOfBody](const PlannedBody& body) {
          return shapeOfBody(static_cast<std::size_t>(&body - plannedBodies_.data()), body.solid,
                             body.name);
        },
        workers);
    std::vector<core::Ptr<fusion::BRepBody>> bodies;
    bodies.reserve(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      bodies.push_back(makeBody(shapes[i], plannedBodies_[i].name));
    }
    std::vector<core::Ptr<core::Base>> models;
    for (const Entry& entry : entries_) {
      std::vector<core::Ptr<fusion::BRepBody>> held;
      for (const std::size_t body : entry.bodies) {
        held.push_back(bodies[body]);
      }
      if (entry.isOccurrence) {
        models.push_back(
            makeOccurrence(entry.name, toMatrix(entry.placement.Transformation()), held));
      } else {
        models.push_back(held.front());
      }
    }
    return models;
  }

 private:
  struct PlannedBody {
    TopoDS_Shape solid;
    std::string name;
  };
  // A free body, or an occurrence holding its part's bodies.
  struct Entry {
    std::string name;
    TopLoc_Location placement;
    std::vector<std::size_t> bodies;
    bool isOccurrence;
  };

  void addComponentsOf(const TopoDS_Shape& assembly, const TopLoc_Location& placement) {
    for (TopoDS_Iterator children(assembly); children.More(); children.Next()) {
      addComponent(children.Value(), placement);
    }
  }

  // `placed` is a part or assembly with its location inside the assembly; the assembly's own
  // placement applies after it.
  void addComponent(const TopoDS_Shape& placed, const TopLoc_Location& placement) {
    const TopoDS_Shape part = unplaced(placed);
    const TopLoc_Location location = placement * placed.Location();
    if (structure_.isAssembly(part)) {
      addComponentsOf(part, location);
      return;
    }
    std::string name = occurrenceName(placed, part);
    entries_.push_back({std::move(name), location, bodiesOf(part), true});
  }

  std::string occurrenceName(const TopoDS_Shape& placed, const TopoDS_Shape& part) {
    const int instance = ++instancesOf_[part.TShape().get()];
    const std::string* usage = structure_.usageNames.Seek(placed);
    if (usage != nullptr && !usage->empty()) {
      return *usage;
    }
    const std::string* product = structure_.productNames.Seek(part);
    const std::string partName = product == nullptr || product->empty() ? "Component" : *product;
    return partName + ":" + std::to_string(instance);
  }

  // The indices of the part's bodies among the planned ones, planned at its first use.
  std::vector<std::size_t> bodiesOf(const TopoDS_Shape& part) {
    if (const auto* known = bodiesOfPart_.Seek(part)) {
      return *known;
    }
    std::vector<std::size_t> bodies;
    for (TopExp_Explorer solids(part, TopAbs_SOLID); solids.More(); solids.Next()) {
      bodies.push_back(plan(solids.Current(), bodyName(nameOfSolid_(solids.Current()))));
    }
    // A part without solids (sheet geometry) is one body of whatever faces it has.
    if (bodies.empty() && TopExp_Explorer(part, TopAbs_FACE).More()) {
      bodies.push_back(plan(part, bodyName({})));
    }
    return *bodiesOfPart_.Bound(part, bodies);
  }

  std::size_t plan(const TopoDS_Shape& solid, std::string name) {
    plannedBodies_.push_back({solid, std::move(name)});
    return plannedBodies_.size() - 1;
  }

  std::string bodyName(const std::string& fromFile) {
    return fromFile.empty() ? "Body" + std::to_string(++unnamedBodies_) : fromFile;
  }

  const ProductModels::Structure& structure_;
  const ProductModels::SolidNamer& nameOfSolid_;
  std::vector<PlannedBody> plannedBodies_;
  std::vector<Entry> entries_;
  NCollection_DataMap<TopoDS_Shape, std::vector<std::size_t>, TopTools_ShapeMapHasher>
      bodiesOfPart_;
  std::map<const TopoDS_TShape*, int> instancesOf_;
  int unnamedBodies_ = 0;
};

}  // namespace

std::vector<core::Ptr<core::Base>> ProductModels::models(const SolidNamer& nameOfSolid,
                                                         const BodyShaper& shapeOfBody,
                                                         unsigned workers) const {
  return Collector(*structure_, nameOfSolid).collect(shapeOfBody, workers);
}

}  // namespace host::occt
