#include "toolpath_progress.h"

#include <chrono>
#include <string>
#include <thread>

#include "checked.h"

namespace vantor {

namespace {

constexpr int PROGRESS_STEP = 2;
constexpr int PROGRESS_WRAP = 100;
// Long enough to leave the host's user-interface thread to the host most of the time, short
// enough for the bar to move smoothly and for Cancel to answer at once.
constexpr std::chrono::milliseconds PASS_PAUSE{7};

}  // namespace

bool generate_toolpaths_with_progress(const host::core::Ptr<host::cam::CAM>& cam,
                                      const host::core::ObjectCollection& operations,
                                      const host::core::Ptr<host::core::UserInterface>& ui) {
  auto future = checked(checked(cam, "CAM")->generateToolpath(operations), "CAM.generateToolpath");

  auto progress = checked(ui->createProgressDialog(), "UserInterface.createProgressDialog");
  progress->show("Generating " + std::to_string(operations.count()) + " Toolpaths",
                 "Please wait...", 0, 100);

  int fake_pct = 0;
  while (!future->isGenerationCompleted()) {
    if (progress->wasCancelled()) {
      progress->hide();
      return false;
    }
    fake_pct = (fake_pct + PROGRESS_STEP) % PROGRESS_WRAP;
    progress->progressValue(fake_pct);
    // The host processes its events here, the click on Cancel among them.
    host::core::doEvents();
    std::this_thread::sleep_for(PASS_PAUSE);
  }
  progress->hide();
  return true;
}

}  // namespace vantor
