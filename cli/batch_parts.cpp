#include "batch_parts.h"

#include <algorithm>
#include <cctype>

namespace vantor::cli {

namespace {

bool is_step_name(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".step" || extension == ".stp";
}

bool lies_below(const std::filesystem::path& file, const std::filesystem::path& folder) {
  const auto relative = file.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<BatchPart> find_batch_parts(const std::filesystem::path& root,
                                        const std::filesystem::path& out,
                                        const std::filesystem::path& skip) {
  std::vector<BatchPart> parts;
  std::error_code error;
  const auto absolute_skip = std::filesystem::weakly_canonical(skip, error);
  for (std::filesystem::recursive_directory_iterator
           it(root, std::filesystem::directory_options::skip_permission_denied, error),
       end;
       !error && it != end; it.increment(error)) {
    const auto& entry = *it;
    std::error_code type_error;
    if (entry.is_directory(type_error) || !is_step_name(entry.path())) {
      continue;
    }
    const auto absolute = std::filesystem::weakly_canonical(entry.path(), type_error);
    if (!absolute_skip.empty() && lies_below(absolute, absolute_skip)) {
      continue;
    }
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    parts.push_back({entry.path(), relative, out / entry.path().lexically_relative(root)});
  }
  std::sort(parts.begin(), parts.end(),
            [](const BatchPart& a, const BatchPart& b) { return a.relative < b.relative; });
  return parts;
}

}  // namespace vantor::cli
