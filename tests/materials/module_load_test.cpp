// The library as the add-in sees it: opened with dlopen from the add-in folder, reached only
// through its C entry point.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "materials/module.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using materials::Module;
using materials::Table;
using materials_test::ConsoleLines;
using materials_test::TempDir;

using LoadFunction = const Module* (*)(materials::ConsoleSink*);

TEST(MaterialsModule, LoadsOnceThroughDlopenAndServesTheUserFile) {
  TempDir appdata;
  materials_test::ScopedEnv appdata_env("APPDATA", appdata.path().string());

  void* library = ::dlopen(MATERIALS_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  const auto load = reinterpret_cast<LoadFunction>(::dlsym(library, "materials_load"));
  ASSERT_NE(load, nullptr) << ::dlerror();

  ConsoleLines first_console;
  materials::ConsoleSink first_sink = first_console.sink();
  const Module* module = load(&first_sink);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(first_console.lines.empty());
  EXPECT_EQ(module->default_material_db->size(), 28u);
  const fs::path user_file = appdata.path() / "OstrelTools" / "User_Materials.json";

  EXPECT_EQ(module->save_user_material_db({{"Mine", {{"Milling", {{"fz", 0.1}}}}}}),
            (materials::SaveResult{true, "Materials saved successfully."}));
  EXPECT_EQ(
      materials_test::read_bytes(user_file),
      "{\n    \"Mine\": {\n        \"Milling\": {\n            \"fz\": 0.1\n        }\n    }\n}");
  EXPECT_EQ(module->load_user_material_db().dump(), R"({"Mine":{"Milling":{"fz":0.1}}})");
  EXPECT_EQ(module->get_merged_material_db().size(), 29u);

  // A second load is the same module: the location stays even though APPDATA changed, but
  // console lines now go to the newest sink.
  TempDir other_appdata;
  materials_test::ScopedEnv other_env("APPDATA", other_appdata.path().string());
  ConsoleLines second_console;
  materials::ConsoleSink second_sink = second_console.sink();
  EXPECT_EQ(load(&second_sink), module);
  EXPECT_FALSE(fs::exists(other_appdata.path() / "OstrelTools"));

  materials_test::write_bytes(user_file, "[]");
  EXPECT_TRUE(module->load_user_material_db().empty());
  EXPECT_TRUE(first_console.lines.empty());
  EXPECT_EQ(second_console.lines.size(), 1u);

  // A null sink writes nowhere.
  EXPECT_EQ(load(nullptr), module);
  EXPECT_TRUE(module->load_user_material_db().empty());
  EXPECT_EQ(second_console.lines.size(), 1u);

  ::dlclose(library);
}

}  // namespace
