#include "kernel_message.h"

#include <gtest/gtest.h>

#include <Standard_Failure.hxx>

namespace occt_test {
namespace {

TEST(KernelMessage, OneLineForAPersonWithoutAddresses) {
  const struct {
    const char* raw;
    const char* shown;
  } cases[] = {
      {"gp_Dir::SetCoord() - result vector has zero norm",
       "gp_Dir::SetCoord() - result vector has zero norm"},
      {"EXCEPTION in BinTools_Curve2dSet::ReadCurve2d(...)\n0x7efe8be1d090 : "
       "Standard_ConstructionError: gp_Dir2d::SetCoord() - result vector has zero norm\n",
       "Standard_ConstructionError: gp_Dir2d::SetCoord() - result vector has zero norm"},
      {"0xdeadbeef: Standard_OutOfRange", "Standard_OutOfRange"},
      {"0x is not an address: kept", "0x is not an address: kept"},
      {"  padded  \n\n", "padded"},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(host::occt::kernelMessage(Standard_Failure(test.raw)), test.shown) << test.raw;
  }
}

}  // namespace
}  // namespace occt_test
