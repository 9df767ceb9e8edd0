#include "hole_maker_fixture.h"

#include <fstream>

namespace vantor::testing {

void HoleMakerTest::TearDown() {
  AddinHostTest::TearDown();
  std::error_code ignored;
  std::filesystem::remove_all(appdata() / "Autodesk", ignored);
  std::filesystem::remove_all(appdata() / "OstrelTools", ignored);
}

std::filesystem::path HoleMakerTest::libraryRoot() {
  return appdata() / "Autodesk" / "CAM360" / "libraries" / "Local";
}

void HoleMakerTest::writeLibraryFile(const std::string& relative_path, const std::string& content) {
  const std::filesystem::path file = libraryRoot() / relative_path;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << content;
}

void HoleMakerTest::writeUserMaterials(const std::string& json) {
  std::filesystem::create_directories(appdata() / "OstrelTools");
  std::ofstream(appdata() / "OstrelTools" / "User_Materials.json") << json;
}

void HoleMakerTest::openHoleMaker() {
  driver().pressButton(kHoleMaker);
  ASSERT_TRUE(driver().hasOpenDialog());
}

std::vector<std::string> HoleMakerTest::items(const std::string& id) {
  return driver().dialog().input(id).items;
}

std::string HoleMakerTest::value(const std::string& id) {
  return driver().dialog().input(id).value;
}

bool HoleMakerTest::shown(const std::string& id) {
  return driver().dialog().input(id).isShown;
}

}  // namespace vantor::testing
