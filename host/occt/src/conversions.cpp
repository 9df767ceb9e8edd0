#include "conversions.h"

#include <Standard_Failure.hxx>

#include "host/api/core/host_error.h"

namespace host::occt {

core::Matrix3D toMatrix(const gp_Trsf& trsf) {
  core::Matrix3D matrix;
  // gp_Trsf::Value folds the scale into the 3x4 part, which is exactly the affine matrix.
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 4; ++column) {
      matrix.setCell(row - 1, column - 1, trsf.Value(row, column));
    }
  }
  return matrix;
}

gp_Trsf toTrsf(const core::Matrix3D& matrix, const char* where) {
  const bool affine = matrix.getCell(3, 0) == 0.0 && matrix.getCell(3, 1) == 0.0 &&
                      matrix.getCell(3, 2) == 0.0 && matrix.getCell(3, 3) == 1.0;
  if (!affine) {
    throw core::HostError("The transform is not an affine placement.", where);
  }
  gp_Trsf trsf;
  try {
    trsf.SetValues(matrix.getCell(0, 0), matrix.getCell(0, 1), matrix.getCell(0, 2),
                   matrix.getCell(0, 3), matrix.getCell(1, 0), matrix.getCell(1, 1),
                   matrix.getCell(1, 2), matrix.getCell(1, 3), matrix.getCell(2, 0),
                   matrix.getCell(2, 1), matrix.getCell(2, 2), matrix.getCell(2, 3));
  } catch (const Standard_Failure& failure) {
    throw core::HostError(
        std::string("The transform is not a rigid placement: ") + failure.GetMessageString(),
        where);
  }
  return trsf;
}

}  // namespace host::occt
