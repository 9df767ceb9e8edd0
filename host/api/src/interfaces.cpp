// Out-of-line destructors and type names of the abstract host interfaces, so that their type
// information lives once in this library and casts work across the add-in plug-in boundary.
#include "host/api/adsk.h"

namespace host::core {

Base::~Base() = default;
ProgressDialog::~ProgressDialog() = default;
std::string ProgressDialog::objectType() const {
  return "adsk::core::ProgressDialog";
}
UserInterface::~UserInterface() = default;
std::string UserInterface::objectType() const {
  return "adsk::core::UserInterface";
}
Product::~Product() = default;
Products::~Products() = default;
Document::~Document() = default;
std::string Document::objectType() const {
  return "adsk::core::Document";
}
Application::~Application() = default;
std::string Application::objectType() const {
  return "adsk::core::Application";
}

}  // namespace host::core

namespace host::fusion {

BRepBody::~BRepBody() = default;
std::string BRepBody::objectType() const {
  return "adsk::fusion::BRepBody";
}
BRepFace::~BRepFace() = default;
std::string BRepFace::objectType() const {
  return "adsk::fusion::BRepFace";
}
BRepEdge::~BRepEdge() = default;
std::string BRepEdge::objectType() const {
  return "adsk::fusion::BRepEdge";
}
Occurrence::~Occurrence() = default;
std::string Occurrence::objectType() const {
  return "adsk::fusion::Occurrence";
}

}  // namespace host::fusion

namespace host::cam {

Setup::~Setup() = default;
std::string Setup::objectType() const {
  return "adsk::cam::Setup";
}
CAM::~CAM() = default;
std::string CAM::objectType() const {
  return "adsk::cam::CAM";
}
std::string CAM::productType() const {
  return "CAMProductType";
}
CAMManager::~CAMManager() = default;
std::string CAMManager::objectType() const {
  return "adsk::cam::CAMManager";
}

ParameterValue::~ParameterValue() = default;
OperationBase::~OperationBase() = default;

#define HOST_CAM_TYPE(Class)              \
  Class::~Class() = default;              \
  std::string Class::objectType() const { \
    return "adsk::cam::" #Class;          \
  }

HOST_CAM_TYPE(FloatParameterValue)
HOST_CAM_TYPE(IntegerParameterValue)
HOST_CAM_TYPE(BooleanParameterValue)
HOST_CAM_TYPE(StringParameterValue)
HOST_CAM_TYPE(ChoiceParameterValue)
HOST_CAM_TYPE(CadObjectParameterValue)
HOST_CAM_TYPE(CAMParameter)
HOST_CAM_TYPE(CAMParameters)
HOST_CAM_TYPE(Tool)
HOST_CAM_TYPE(NamedValues)
HOST_CAM_TYPE(ToolQueryResult)
HOST_CAM_TYPE(ToolQuery)
HOST_CAM_TYPE(ToolLibrary)
HOST_CAM_TYPE(ToolLibraries)
HOST_CAM_TYPE(CAMLibraryManager)
HOST_CAM_TYPE(Operation)
HOST_CAM_TYPE(CAMFolder)
HOST_CAM_TYPE(OperationInput)
HOST_CAM_TYPE(Operations)
HOST_CAM_TYPE(GenerateToolpathFuture)

#undef HOST_CAM_TYPE

}  // namespace host::cam
