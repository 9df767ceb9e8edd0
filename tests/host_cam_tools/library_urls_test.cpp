// Which files "toollibraryroot://Local/..." URLs open: those below the local library folder
// that hold a library, and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "library_fixture.h"

namespace host::cam::testing {
namespace {

using vantor::testing::drill;
using vantor::testing::writeLibraryText;

class LibraryUrlTest : public LibraryFixture {};

TEST_F(LibraryUrlTest, OpensLibrariesAtAnyDepthWithTheirPathUnchanged) {
  const std::vector<std::string> paths = {
      "Drills.json",
      "Shop/Drills.json",
      "Shop/Drills/Small.json",
      "My Tools/Bohrer Ø 6,8 – Stahl.json",
      "Werkstatt ÄÖÜ/日本語.JSON",
  };
  for (const auto& path : paths) {
    write(path, {drill(6.8), drill(4.2)});
  }
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    const auto library = openLocal(path);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->count(), 2u);
  }
}

TEST_F(LibraryUrlTest, AByteOrderMarkBeforeTheTextIsAccepted) {
  writeLibraryText(appdata(), "bom.json",
                   "\xEF\xBB\xBF" + vantor::testing::toolLibraryJson({drill(6.8)}));
  ASSERT_NE(openLocal("bom.json"), nullptr);
  EXPECT_EQ(openLocal("bom.json")->count(), 1u);
}

TEST_F(LibraryUrlTest, EachOpeningReadsTheFileAnew) {
  write("Drills.json", {drill(6.8)});
  EXPECT_EQ(openLocal("Drills.json")->count(), 1u);
  write("Drills.json", {drill(6.8), drill(8.5), drill(10.2)});
  EXPECT_EQ(openLocal("Drills.json")->count(), 3u);
}

TEST_F(LibraryUrlTest, UrlsThatLeaveTheLibraryFolderGiveNothing) {
  write("Shop/Drills.json", {drill(6.8)});
  // Real libraries outside the folder that each URL below would reach if it were followed.
  vantor::testing::writeToolLibrary(scratch(), "Escaped.json", {drill(6.8)});
  const auto outside = scratch() / "outside.json";
  std::filesystem::copy_file(root() / "Shop" / "Drills.json", outside);
  std::filesystem::copy_file(outside, appdata() / "Autodesk" / "CAM360" / "libraries" / "up.json");
  std::filesystem::create_directories(root() / "Links");
  std::filesystem::create_symlink(outside, root() / "Links" / "out.json");
  std::filesystem::create_directory_symlink(scratch(), root() / "Links" / "scratch");

  const char nulTail[] = "toollibraryroot://Local/Shop/Drills.json\0.txt";
  const std::string withNul(nulTail, sizeof nulTail - 1);
  const std::vector<std::string> urls = {
      "toollibraryroot://Local/../up.json",
      "toollibraryroot://Local/Shop/../../up.json",
      "toollibraryroot://Local/Shop/../Shop/Drills.json",  // no ".." at all, even inside
      "toollibraryroot://Local/./Shop/Drills.json",
      "toollibraryroot://Local/Shop//Drills.json",
      "toollibraryroot://Local/" + outside.string(),  // absolute: "Local//tmp/..."
      "toollibraryroot://Local" + outside.string(),
      "toollibraryroot://Local/Links/out.json",
      "toollibraryroot://Local/Links/scratch/outside.json",
      "toollibraryroot://Local/Links/scratch/appdata/Autodesk/CAM360/libraries/up.json",
      "toollibraryroot://Cloud/Shop/Drills.json",
      "toollibraryroot://local/Shop/Drills.json",
      "file://" + outside.string(),
      withNul,
      "toollibraryroot://Local/",
      "toollibraryroot://Local/Shop",
      "toollibraryroot://Local/Shop/",
  };
  for (const auto& url : urls) {
    SCOPED_TRACE(url);
    EXPECT_EQ(open(url), nullptr);
  }
  EXPECT_NE(openLocal("Shop/Drills.json"), nullptr);
}

TEST_F(LibraryUrlTest, LinksThatStayInsideTheFolderAreFollowed) {
  write("Shop/Drills.json", {drill(6.8)});
  std::filesystem::create_symlink(root() / "Shop" / "Drills.json", root() / "Current.json");
  std::filesystem::create_directory_symlink(root() / "Shop", root() / "Favourites");
  EXPECT_NE(openLocal("Current.json"), nullptr);
  EXPECT_NE(openLocal("Favourites/Drills.json"), nullptr);
}

TEST_F(LibraryUrlTest, FilesThatAreNoLibraryGiveNothing) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"empty.json", ""},
      {"text.json", "drill 6.8 mm"},
      {"truncated.json", vantor::testing::toolLibraryJson({drill(6.8)}).substr(0, 40)},
      {"array.json", "[{\"type\": \"drill\", \"unit\": \"millimeters\"}]"},
      {"materials.json", "{\"Aluminum 6061\": {\"Drilling\": {\"Vc\": 80}}}"},
      {"data-object.json", "{\"data\": {\"type\": \"drill\"}}"},
      {"latin1.json",
       "{\"data\": [{\"type\": \"drill\", \"unit\": \"millimeters\", "
       "\"description\": \"Bohrer \xD8 6,8\"}]}"},
  };
  for (const auto& [name, text] : files) {
    writeLibraryText(appdata(), name, text);
  }
  std::filesystem::create_directories(root() / "folder.json");
  ASSERT_EQ(mkfifo((root() / "fifo.json").c_str(), 0600), 0);  // opening it would block
  std::filesystem::create_symlink(root() / "missing.json", root() / "dangling.json");

  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    EXPECT_EQ(openLocal(name), nullptr);
  }
  for (const std::string name : {"folder.json", "fifo.json", "dangling.json", "missing.json"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(openLocal(name), nullptr);
  }
}

TEST_F(LibraryUrlTest, WithoutAppdataThereAreNoLocalLibraries) {
  write("Drills.json", {drill(6.8)});
  unsetenv("APPDATA");
  EXPECT_EQ(openLocal("Drills.json"), nullptr);
  setenv("APPDATA", "", 1);
  EXPECT_EQ(openLocal("Drills.json"), nullptr);
}

TEST_F(LibraryUrlTest, ANullUrlIsAHostError) {
  EXPECT_THROW(CAMManager::get()->libraryManager()->toolLibraries()->toolLibraryAtURL(nullptr),
               core::HostError);
}

}  // namespace
}  // namespace host::cam::testing
