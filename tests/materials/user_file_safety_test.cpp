// The user file is the user's data: what stands at its place, other programs saving at the
// same time and a save killed half-way must never cost a material or damage something else.
// Real files, FIFOs, device nodes, links and processes throughout.

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "json_reader.h"
#include "materials/material_db.h"
#include "user_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using materials::load_user_material_db;
using materials::save_user_material_db;
using materials::SaveResult;
using materials::Table;
using materials_test::folder_entries;
using materials_test::read_bytes;
using materials_test::UserFileTest;
using materials_test::write_bytes;

const SaveResult kSaved{true, "Materials saved successfully."};
const std::string kChangedElsewhere = "was changed by another program";

bool starts_with(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A reading that waited for a FIFO's writer would hang the test run; this ends it instead.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) { ::alarm(seconds); }
  ~HangGuard() { ::alarm(0); }
};

// One byte through a pipe, from one process to others.
class Pipe {
 public:
  Pipe() {
    if (::pipe(fds_) != 0) {
      throw std::runtime_error("pipe");
    }
  }
  ~Pipe() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  void send(std::size_t count = 1) {
    for (std::size_t i = 0; i < count; ++i) {
      (void)!::write(fds_[1], "x", 1);
    }
  }
  void receive(std::size_t count = 1) {
    char byte = 0;
    for (std::size_t i = 0; i < count; ++i) {
      (void)!::read(fds_[0], &byte, 1);
    }
  }
  std::string receive_text() {
    ::close(fds_[1]);
    fds_[1] = -1;
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(fds_[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
  }
  int write_end() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

// `body` in a forked child of this test; its return value is the child's exit status.
pid_t start_child(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    int status = 255;
    try {
      status = body();
    } catch (...) {
    }
    ::_exit(status);
  }
  return pid;
}

// The exit status of a child, or -signal when a signal ended it.
int wait_for(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// What a child's save came to: 0 saved, 1 refused because the file changed after it was read,
// 2 anything else.
int save_outcome(const SaveResult& result) {
  if (result.first) {
    return 0;
  }
  return contains(result.second, kChangedElsewhere) ? 1 : 2;
}

TEST_F(UserFileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(::mkfifo(user_file().c_str(), 0600), 0);
  const HangGuard guard(20);

  EXPECT_TRUE(load_user_material_db().empty());
  EXPECT_EQ(materials::get_merged_material_db().size(), 28u);
  const std::string path = materials::USER_MATERIALS_PATH();
  ASSERT_EQ(console_lines().size(), 2u);
  EXPECT_EQ(console_lines()[0], "Error reading User_Materials.json: cannot read '" + path +
                                    "': it is a FIFO, not a regular file");

  EXPECT_EQ(save_user_material_db({{"M", 1}}),
            (SaveResult{false, "Could not write User_Materials.json.\nError: cannot write '" +
                                   path + "': it is a FIFO, not a regular file"}));
  EXPECT_TRUE(fs::is_fifo(user_file()));
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

// What a link may lead to that a save must not replace, made in the test's own folder.
struct NotARegularFile {
  const char* kind;
  std::function<bool(const fs::path&)> make;  // false when it cannot be made here
  std::function<bool(const fs::path&)> still_there;
};

const std::vector<NotARegularFile>& not_regular_files() {
  static const std::vector<NotARegularFile> kinds = {
      {"a FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
       [](const fs::path& p) { return fs::is_fifo(p); }},
      {"a directory", [](const fs::path& p) { return fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
      // A node of the null device, as /dev/null is; only root may make one.
      {"a character device",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; },
       [](const fs::path& p) { return fs::is_character_file(p); }},
  };
  return kinds;
}

TEST_F(UserFileTest, ASaveNeverReplacesWhatALinkLeadsToUnlessItIsARegularFile) {
  const HangGuard guard(20);
  const std::string path = materials::USER_MATERIALS_PATH();
  for (const NotARegularFile& kind : not_regular_files()) {
    SCOPED_TRACE(kind.kind);
    const fs::path target = home_.path() / "target";
    if (!kind.make(target)) {
      continue;
    }
    fs::create_symlink(target, user_file());

    const auto [saved, message] = save_user_material_db({{"M", 1}});
    EXPECT_FALSE(saved);
    EXPECT_EQ(message, "Could not write User_Materials.json.\nError: cannot write '" + path +
                           "': it is a symbolic link to " + kind.kind + " ('" + target.string() +
                           "'), not to a regular file");
    EXPECT_TRUE(kind.still_there(target));
    EXPECT_TRUE(fs::is_symlink(user_file()));
    EXPECT_EQ(folder_entries(home_.path()), std::vector<std::string>{"target"});
    EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
    fs::remove(user_file());
    fs::remove(target);
  }
}

TEST_F(UserFileTest, ASaveNeverReplacesADeviceNodeInThePlaceOfTheFile) {
  if (!not_regular_files()[2].make(user_file())) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  const auto [saved, message] = save_user_material_db({{"M", 1}});
  EXPECT_FALSE(saved);
  EXPECT_TRUE(contains(message, "it is a character device, not a regular file")) << message;
  EXPECT_TRUE(fs::is_character_file(user_file()));
}

// The folder lets a new file be renamed over the old one, but the user made the file itself
// read-only: the save is refused as a direct write to it would be. Root writes read-only files
// anyway, so as root the save runs in a child that has become an ordinary user.
TEST_F(UserFileTest, ASaveDoesNotReplaceAFileTheUserMadeReadOnly) {
  write_bytes(user_file(), R"({"Old": 1})");
  fs::permissions(user_file(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  constexpr uid_t kNobody = 65534;
  const bool as_root = ::geteuid() == 0;
  if (as_root) {
    fs::permissions(appdata_.path(), fs::perms::owner_all | fs::perms::others_exec);
    ASSERT_EQ(::chown(user_folder().c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(user_file().c_str(), kNobody, kNobody), 0);
  }

  Pipe message_pipe;
  const pid_t child = start_child([&] {
    if (as_root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      return 3;
    }
    const SaveResult result = save_user_material_db({{"New", 2}});
    (void)!::write(message_pipe.write_end(), result.second.data(), result.second.size());
    return result.first ? 0 : 1;
  });
  const std::string message = message_pipe.receive_text();
  const int status = wait_for(child);
  if (status == 3) {
    GTEST_SKIP() << "cannot become an ordinary user here";
  }

  EXPECT_EQ(status, 1) << message;
  EXPECT_TRUE(starts_with(message, "Permission denied writing to:\n" +
                                       materials::USER_MATERIALS_PATH() + "\nError: cannot write"))
      << message;
  EXPECT_TRUE(contains(message, "Permission denied")) << message;
  EXPECT_EQ(read_bytes(user_file()), R"({"Old": 1})");
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

// Two programs read the file, each adds its material, both save. The second save would drop
// the first one's material, so it is refused and says why.
TEST_F(UserFileTest, OfTwoSavesAtOnceTheLaterIsRefusedRatherThanLoseAMaterial) {
  for (int round = 0; round < 10; ++round) {
    write_bytes(user_file(), R"({"Base": 0})");
    Pipe loaded;
    Pipe go;
    std::vector<pid_t> children;
    for (const std::string name : {"First", "Second"}) {
      children.push_back(start_child([&, name] {
        Table table = load_user_material_db();
        table[name] = 1;
        loaded.send();
        go.receive();
        return save_outcome(save_user_material_db(table));
      }));
    }
    loaded.receive(2);  // both have read the file
    go.send(2);
    std::multiset<int> outcomes;
    for (const pid_t child : children) {
      outcomes.insert(wait_for(child));
    }
    ASSERT_EQ(outcomes, (std::multiset<int>{0, 1})) << "round " << round;
    const auto table = materials::detail::parse_user_file_content(read_bytes(user_file())).table;
    EXPECT_EQ(table.size(), 2u) << table.dump();
    EXPECT_TRUE(table.contains("Base"));
  }
}

// Without any coordination: whatever the timing, a save that reports success has its material
// in the file at the end.
TEST_F(UserFileTest, EverySaveThatSucceedsKeepsItsMaterialWhenManySaveAtOnce) {
  write_bytes(user_file(), R"({"Base": 0})");
  constexpr int kWriters = 8;
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    children.push_back(start_child([writer] {
      int refused = 0;
      for (int attempt = 0; attempt < 5; ++attempt) {
        Table table = load_user_material_db();
        table["Writer " + std::to_string(writer) + "." + std::to_string(attempt)] = 1;
        const int outcome = save_outcome(save_user_material_db(table));
        if (outcome == 2) {
          return 100;
        }
        refused += outcome;
      }
      return refused;  // how many of this writer's saves were refused
    }));
  }
  int refused = 0;
  for (const pid_t child : children) {
    const int status = wait_for(child);
    ASSERT_GE(status, 0);
    ASSERT_LE(status, 5);
    refused += status;
  }
  const auto table = materials::detail::parse_user_file_content(read_bytes(user_file())).table;
  EXPECT_EQ(static_cast<int>(table.size()), 1 + kWriters * 5 - refused) << table.dump();
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

TEST_F(UserFileTest, ASaveAfterAnotherProgramChangedTheFileIsRefusedUntilReadAgain) {
  write_bytes(user_file(), R"({"Mine": 1})");
  Table table = load_user_material_db();
  write_bytes(user_file(), R"({"Mine": 1, "Theirs": 2})");
  table["Also mine"] = 3;

  const auto [saved, message] = save_user_material_db(table);
  EXPECT_FALSE(saved);
  EXPECT_TRUE(starts_with(message,
                          "Could not write User_Materials.json.\nError: "
                          "User_Materials.json was changed by another program"))
      << message;
  EXPECT_EQ(read_bytes(user_file()), R"({"Mine": 1, "Theirs": 2})");

  table = load_user_material_db();
  table["Also mine"] = 3;
  EXPECT_EQ(save_user_material_db(table), kSaved);
  EXPECT_EQ(load_user_material_db().size(), 3u);
}

// A save killed at any moment leaves the old or the new file, whole, and at most its fixed
// temporary and lock files, which the next save takes over and removes.
TEST_F(UserFileTest, AKilledSaveLeavesAWholeFileAndNothingTheNextSaveDoesNotClear) {
  Table big = Table::object();
  for (int i = 0; i < 10000; ++i) {
    big["Material " + std::to_string(i)] = {
        {"Drilling", {{"Vc", 90.0}, {"fn_tiers", {{2.0, 0.03}}}}}};
  }
  ASSERT_EQ(save_user_material_db(big), kSaved);
  const std::set<std::string> allowed = {"User_Materials.json", "User_Materials.json.new",
                                         "User_Materials.json.lock"};
  std::mt19937 random(15);
  for (int round = 0; round < 12; ++round) {
    const pid_t child = start_child([&] {
      for (int i = 0;; ++i) {
        Table table = big;
        table["Round"] = i;
        save_user_material_db(table);
      }
      return 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
    ::kill(child, SIGKILL);
    ASSERT_EQ(wait_for(child), -SIGKILL);

    const auto content = materials::detail::parse_user_file_content(read_bytes(user_file()));
    ASSERT_EQ(content.problem, materials::detail::ContentProblem::none) << "round " << round;
    EXPECT_GE(content.table.size(), 10000u);
    for (const std::string& name : folder_entries(user_folder())) {
      EXPECT_TRUE(allowed.count(name)) << name;
    }
  }
  Table table = load_user_material_db();
  table["After"] = 1;
  EXPECT_EQ(save_user_material_db(table), kSaved);
  EXPECT_EQ(folder_entries(user_folder()), std::vector<std::string>{"User_Materials.json"});
}

// A file nested far deeper than a save writes (200 KB of brackets) is corrupted like any
// unreadable file: nothing overflows, and the save that replaces it keeps it aside first.
TEST_F(UserFileTest, ADeeplyNestedFileIsCorruptedAndKeptAsideBySave) {
  const std::string nested = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  write_bytes(user_file(), nested);

  EXPECT_TRUE(load_user_material_db().empty());
  ASSERT_EQ(console_lines(),
            std::vector<std::string>{"Warning (materials): User_Materials.json is corrupted. "
                                     "Returning empty."});
  EXPECT_EQ(save_user_material_db({{"New", 1}}), kSaved);

  const std::vector<std::string> entries = folder_entries(user_folder());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(read_bytes(user_folder() / entries[1]), nested);
}

// What JSON allows and a table cannot hold as such still comes back from a save unchanged.
TEST_F(UserFileTest, BigIntegersAndLoneSurrogatesSurviveASave) {
  const std::string file =
      "{\n"
      "    \"Odd \\ud800 name\": {\n"
      "        \"Drilling\": {\n"
      "            \"Vc\": 123456789012345678901234567890,\n"
      "            \"note\": \"\\udfff\"\n"
      "        }\n"
      "    }\n"
      "}";
  write_bytes(user_file(), file);
  Table table = load_user_material_db();
  ASSERT_EQ(table.size(), 1u);
  table["Another"] = 1.5;

  EXPECT_EQ(save_user_material_db(table), kSaved);
  EXPECT_EQ(read_bytes(user_file()),
            "{\n"
            "    \"Odd \\ud800 name\": {\n"
            "        \"Drilling\": {\n"
            "            \"Vc\": 123456789012345678901234567890,\n"
            "            \"note\": \"\\udfff\"\n"
            "        }\n"
            "    },\n"
            "    \"Another\": 1.5\n"
            "}");
  EXPECT_TRUE(console_lines().empty());
}

}  // namespace
