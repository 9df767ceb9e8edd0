/*
 * Implements the test helpers on POSIX and Linux calls: a temporary folder made with mkdtemp and
 * removed recursively, an environment variable set and later restored, an immutable mark set
 * through the file-flags ioctl, and whole-file byte reading and writing. Each scoped helper undoes
 * in its destructor what its constructor did, and the destructors ignore failures so that cleanup
 * cannot throw.
 */
#include "test_support.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace materials_test {
namespace {

// Sets or clears the immutable attribute; false when it cannot be changed here.
bool set_immutable(const std::filesystem::path& path, bool immutable) {
  // O_NONBLOCK keeps the open from waiting when the path is a FIFO.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return false;
  }
  int flags = 0;
  bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    // Only the immutable bit changes; every other flag read from the file is written back
    // unchanged.
    flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return done;
}

}  // namespace

TempDir::TempDir() {
  // mkdtemp replaces the trailing XXXXXX in place, so pattern must be a writable copy, and
  // afterwards it holds the created path.
  std::string pattern = (std::filesystem::temp_directory_path() / "materials-test-XXXXXX");
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder");
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  // An unset variable leaves saved_ empty, so the destructor unsets it again rather than setting
  // it to an empty value.
  if (const char* old = std::getenv(name_.c_str())) {
    saved_ = old;
  }
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (saved_) {
    ::setenv(name_.c_str(), saved_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedImmutable::ScopedImmutable(std::filesystem::path path)
    : path_(std::move(path)), active_(set_immutable(path_, true)) {}

// When the flag could not be set, nothing is cleared.
ScopedImmutable::~ScopedImmutable() {
  if (active_) {
    set_immutable(path_, false);
  }
}

void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // The stream is checked after the write, so a failure to open and a failure to write both throw.
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> folder_entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration order is unspecified, so sorting keeps comparisons with expected lists
  // stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace materials_test
