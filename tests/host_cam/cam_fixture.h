#pragma once

// A running simulated host with a document whose one setup machines a real plate: through
// holes of 6.8 and 5.0 mm and a counterbore of 11 mm over 6.6 mm, 10 mm thick.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "host/api/adsk.h"
#include "host/occt/part_builder.h"
#include "host/sim/sim_host.h"
#include "test_tool.h"

namespace host::cam::testing_support {

using core::Ptr;

class CamTest : public ::testing::Test {
 protected:
  CamTest() {
    body_ = occt::PartBuilder()
                .plate(60, 40, 10)
                .throughHole(10, 10, 6.8)
                .throughHole(50, 30, 5.0)
                .counterbore(30, 20, 11, 4, 6.6)
                .body("Plate");
    auto document = host_.openDocument("Plate", {body_});
    setup_ = document->addSetup("Setup1", {body_});
    cam_ = document->cam();
  }

  sim::Driver& driver() { return host_.driver(); }
  Ptr<Operations> operations() const { return setup_->operations(); }

  // The cylindrical face of this diameter (mm); fails the test when there is none.
  Ptr<fusion::BRepFace> face(double diameterMm) const {
    for (const auto& each : body_->faces()) {
      if (const auto cylinder = core::Cylinder::cast(each->geometry())) {
        if (std::abs(cylinder->radius() * 20.0 - diameterMm) < 1e-9) {
          return each;
        }
      }
    }
    ADD_FAILURE() << "no cylinder of ø" << diameterMm << " mm";
    return nullptr;
  }

  static Ptr<CAMParameter> parameter(const Ptr<OperationInput>& input, const std::string& name) {
    return input->parameters()->itemByName(name);
  }
  static Ptr<CAMParameter> parameter(const Ptr<OperationBase>& operation, const std::string& name) {
    return operation->parameters()->itemByName(name);
  }

  // An input of `strategy` with a tool and the faces in its geometry parameter.
  Ptr<OperationInput> input(const std::string& strategy, const Ptr<Tool>& tool,
                            const std::vector<Ptr<core::Base>>& faces,
                            const std::string& name = "") const {
    auto made = operations()->createInput(strategy);
    made->tool(tool);
    made->displayName(name);
    const std::string geometry = strategy == "drill" ? "holeFaces" : "circularFaces";
    CadObjectParameterValue::cast(parameter(made, geometry)->value())->value(faces);
    return made;
  }

  // Pumps events, as the add-in's waiting loop does, until the generation is done; fails the
  // test when it does not end within a few seconds.
  static void waitFor(const Ptr<GenerateToolpathFuture>& future) {
    for (int pass = 0; pass < 5000; ++pass) {
      if (future->isGenerationCompleted()) {
        return;
      }
      core::doEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    FAIL() << "toolpath generation did not complete";
  }

  sim::SimHost host_;
  Ptr<fusion::BRepBody> body_;
  Ptr<sim::SimSetup> setup_;
  Ptr<sim::SimCam> cam_;
};

}  // namespace host::cam::testing_support
