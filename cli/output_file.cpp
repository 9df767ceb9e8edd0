#include "output_file.h"

#include <fstream>
#include <iostream>

namespace vantor::cli {

bool write_whole_file(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "vantor: cannot write " << file << '\n';
    return false;
  }
  return true;
}

bool write_output_file(const std::filesystem::path& file, const std::string& text,
                       const std::string& what, std::ostream& report) {
  if (!write_whole_file(file, text)) {
    return false;
  }
  report << what << " written to " << file.string() << '\n';
  return true;
}

}  // namespace vantor::cli
