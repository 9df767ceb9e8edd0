/*
 * Converts placements between OpenCASCADE's gp_Trsf and the host's Matrix3D. toMatrix copies the
 * 3x4 affine part cell by cell. toTrsf goes the other way only after two checks: the bottom row
 * must be exactly 0 0 0 1, and the 3x3 part must be a rotation with at most a uniform scale. Any
 * failure, including one raised inside OpenCASCADE, becomes a HostError tagged with the caller's
 * `where`.
 */
#include "conversions.h"

#include <cmath>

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

namespace {

// Columns of the 3x3 part orthogonal and of one length, and no mirror: a rotation, possibly
// with a uniform scale, which is all a shape's placement can carry.
bool isRotationWithUniformScale(const core::Matrix3D& matrix) {
  constexpr double kTolerance = 1e-9;
  // gram[a][b] is the dot product of columns a and b, so a rotation scaled by s gives s² on the
  // diagonal and 0 elsewhere.
  double gram[3][3];
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      gram[a][b] = 0.0;
      for (int row = 0; row < 3; ++row) {
        gram[a][b] += matrix.getCell(row, a) * matrix.getCell(row, b);
      }
    }
  }
  const double scale2 = gram[0][0];
  // The negated test also rejects NaN. Example: a rotation scaled by 2 has scale2 = 4 and passes.
  if (!(scale2 > kTolerance)) {
    return false;
  }
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) {
      const double expected = a == b ? scale2 : 0.0;
      // The tolerance is relative to scale2, so very large and very small uniform scales are
      // judged alike.
      if (std::abs(gram[a][b] - expected) > kTolerance * scale2) {
        return false;
      }
    }
  }
  const auto m = [&matrix](int row, int column) { return matrix.getCell(row, column); };
  // The Gram test cannot see a mirror: diag(1,1,-1) gives the identity Gram matrix but determinant
  // -1, which fails here.
  const double determinant = m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) -
                             m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
                             m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
  return determinant > 0.0;
}

}  // namespace

gp_Trsf toTrsf(const core::Matrix3D& matrix, const char* where) {
  // These are exact comparisons, so a bottom row of 1e-20 counts as projective.
  const bool affine = matrix.getCell(3, 0) == 0.0 && matrix.getCell(3, 1) == 0.0 &&
                      matrix.getCell(3, 2) == 0.0 && matrix.getCell(3, 3) == 1.0;
  if (!affine) {
    throw core::HostError("The transform is not an affine placement.", where);
  }
  if (!isRotationWithUniformScale(matrix)) {
    throw core::HostError("The transform is not a rigid placement (it shears or mirrors).", where);
  }
  gp_Trsf trsf;
  try {
    trsf.SetValues(matrix.getCell(0, 0), matrix.getCell(0, 1), matrix.getCell(0, 2),
                   matrix.getCell(0, 3), matrix.getCell(1, 0), matrix.getCell(1, 1),
                   matrix.getCell(1, 2), matrix.getCell(1, 3), matrix.getCell(2, 0),
                   matrix.getCell(2, 1), matrix.getCell(2, 2), matrix.getCell(2, 3));
  } catch (const Standard_Failure& failure) {
    // SetValues can still throw a Standard_Failure; the message is kept in the HostError.
    throw core::HostError(
        std::string("The transform is not a rigid placement: ") + failure.GetMessageString(),
        where);
  }
  return trsf;
}

}  // namespace host::occt
