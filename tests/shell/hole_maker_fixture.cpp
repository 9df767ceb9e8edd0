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

void HoleMakerTest::installExampleLibrary() {
  std::filesystem::create_directories(libraryRoot());
  std::filesystem::copy_file(VANTOR_TEST_EXAMPLE_TOOLS, libraryRoot() / "tools.json",
                             std::filesystem::copy_options::overwrite_existing);
}

void HoleMakerTest::openPart(const host::occt::PartBuilder& part) {
  auto body = part.body("Plate");
  auto document = host().openDocument("Part", {body});
  document->addSetup("Setup1", {body});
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

namespace vantor::testing {

namespace {

void collectPaths(const std::vector<host::sim::OperationNode>& nodes, const std::string& prefix,
                  std::vector<std::string>& paths) {
  for (const auto& node : nodes) {
    if (node.strategy == "folder") {
      paths.push_back(prefix + node.name + "/");
      collectPaths(node.children, prefix + node.name + "/", paths);
    } else {
      paths.push_back(prefix + node.name);
    }
  }
}

}  // namespace

std::vector<std::string> HoleMakerTest::operationPaths() {
  std::vector<std::string> paths;
  collectPaths(driver().operationTree(), "", paths);
  return paths;
}

}  // namespace vantor::testing
