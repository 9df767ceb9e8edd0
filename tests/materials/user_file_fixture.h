#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "materials/material_db.h"
#include "test_support.h"
#include "user_file_location.h"

namespace materials_test {

// A user whose APPDATA and home are fresh temporary folders, with the library's location
// computed again for them and its console captured.
class UserFileTest : public ::testing::Test {
 protected:
  UserFileTest() { materials::detail::relocate_for_tests(console_.sink()); }
  ~UserFileTest() override { materials::set_console_sink({}); }

  std::filesystem::path user_folder() const { return appdata_.path() / "OstrelTools"; }
  std::filesystem::path user_file() const { return user_folder() / "User_Materials.json"; }
  const std::vector<std::string>& console_lines() const { return console_.lines; }

  TempDir appdata_;
  TempDir home_;
  ScopedEnv appdata_env_{"APPDATA", appdata_.path().string()};
  ScopedEnv home_env_{"HOME", home_.path().string()};
  ConsoleLines console_;
};

}  // namespace materials_test
