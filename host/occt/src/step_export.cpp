#include "host/occt/step_export.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Writer.hxx>
#include <Standard_Failure.hxx>

#include "occt_runtime.h"

namespace host::occt {

void writeStepInMillimetres(const TopoDS_Shape& shapeInMm, const std::filesystem::path& path) {
  silenceOcctConsole();
  const std::lock_guard lock(stepTranslationMutex());
  const std::string where = "Cannot write STEP file " + path.string();
  try {
    // The session's own unit says what the shape's numbers mean; the file unit what is written.
    Interface_Static::SetCVal("xstep.cascade.unit", "MM");
    Interface_Static::SetCVal("write.step.unit", "MM");
    STEPControl_Writer writer;
    if (writer.Transfer(shapeInMm, STEPControl_AsIs) != IFSelect_RetDone) {
      throw std::runtime_error(where + ": the shape could not be translated.");
    }
    if (writer.Write(path.string().c_str()) != IFSelect_RetDone) {
      throw std::runtime_error(where + ".");
    }
  } catch (const Standard_Failure& failure) {
    throw std::runtime_error(where + ": " + failure.GetMessageString());
  }
}

}  // namespace host::occt
