#include "output_paths.h"

#include <sys/stat.h>

#include <system_error>

namespace vantor::cli {

namespace fs = std::filesystem;

namespace {

// Links within links are followed this deep, as the kernel does (a loop ends here).
constexpr int MAX_LINK_DEPTH = 40;

// A file as the system knows it: the same device and inode is the same file, whatever its name.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};

std::optional<FileIdentity> identity_of(const fs::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return FileIdentity{status.st_dev, status.st_ino};
}

bool same_file(const fs::path& a, const fs::path& b) {
  if (output_destination(a) == output_destination(b)) {
    return true;
  }
  const auto first = identity_of(a);
  const auto second = identity_of(b);
  return first && second && first->device == second->device && first->inode == second->inode;
}

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// Why the output cannot be written at all, before it is compared with the others.
std::optional<std::string> unusable(const RunFile& output) {
  if (output.path.empty()) {
    return output.role + ": the file name is empty";
  }
  const fs::path destination = output_destination(output.path);
  std::error_code error;
  const fs::file_status status = fs::status(destination, error);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    return "cannot write " + quoted(output.path) + " (" + output.role +
           "): " + (fs::is_directory(status) ? "it is a folder" : "it is not a regular file");
  }
  const fs::path folder = destination.parent_path();
  if (!fs::is_directory(folder, error)) {
    return "cannot write " + quoted(output.path) + " (" + output.role + "): there is no folder " +
           quoted(folder);
  }
  return std::nullopt;
}

}  // namespace

fs::path output_destination(const fs::path& path) {
  std::error_code error;
  fs::path current = fs::absolute(path, error);
  if (error) {
    current = path;
  }
  for (int depth = 0; depth < MAX_LINK_DEPTH && fs::is_symlink(current, error); ++depth) {
    const fs::path target = fs::read_symlink(current, error);
    if (error) {
      break;
    }
    current = target.is_absolute() ? target : current.parent_path() / target;
  }
  fs::path resolved = fs::weakly_canonical(current, error);
  return error ? current.lexically_normal() : resolved;
}

std::optional<std::string> refuse_outputs(const std::vector<RunFile>& inputs,
                                          const std::vector<RunFile>& outputs) {
  for (const RunFile& output : outputs) {
    if (auto reason = unusable(output)) {
      return reason;
    }
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const RunFile& output = outputs[i];
    for (const RunFile& input : inputs) {
      if (same_file(output.path, input.path)) {
        return output.role + " " + quoted(output.path) + " is " + input.role + " " +
               quoted(input.path) + "; nothing was written";
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (same_file(output.path, outputs[j].path)) {
        return output.role + " " + quoted(output.path) + " and " + outputs[j].role + " " +
               quoted(outputs[j].path) + " name the same file; nothing was written";
      }
    }
  }
  return std::nullopt;
}

}  // namespace vantor::cli
