// mutate_step: a corpus of damaged STEP files from the tests' own parts, and a run of the import
// over such files.
//   mutate_step parts DIR                    writes the parts (plate.stp, assembly.stp) into DIR
//   mutate_step write SEED COUNT DIR FILE... writes COUNT damaged copies of each FILE into DIR
//                                            (FILE-stem.N.kind.stp), the same for the same SEED
//   mutate_step import FILE...               imports each file (host::occt::importStep) and
//                                            prints one line per file and a tally; exits 1 when
//                                            an import ended any other way than with a model
//                                            or a StepImportError
#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "host/occt/step_import.h"
#include "mutation_parts.h"
#include "step_mutations.h"

namespace {

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int writeCorpus(std::uint64_t seed, int count, const std::filesystem::path& folder, int argc,
                char** argv) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < argc; ++i) {
    const std::filesystem::path original = argv[i];
    const auto mutations = occt_test::mutateStep(readFile(original), seed, count);
    for (std::size_t n = 0; n < mutations.size(); ++n) {
      const std::filesystem::path file =
          folder /
          (original.stem().string() + "." + std::to_string(n) + "." + mutations[n].kind + ".stp");
      std::ofstream(file, std::ios::binary) << mutations[n].text;
    }
  }
  return 0;
}

int importAll(int argc, char** argv) {
  std::map<std::string, int> tally;
  bool unclean = false;
  for (int i = 0; i < argc; ++i) {
    const auto start = std::chrono::steady_clock::now();
    std::string outcome;
    try {
      const host::occt::ImportedModel model = host::occt::importStep(argv[i]);
      outcome = model.skipped.empty() ? "model" : "partial model";
      std::cout << argv[i] << ": " << outcome << " (" << model.models.size() << " models";
      for (const std::string& line : model.skipped) {
        std::cout << "; " << line;
      }
      std::cout << ")";
    } catch (const host::occt::StepImportError& error) {
      outcome = "StepImportError";
      std::cout << argv[i] << ": " << error.what();
    } catch (const std::exception& error) {
      outcome = "other exception";
      unclean = true;
      std::cout << argv[i] << ": OTHER EXCEPTION " << error.what();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << " [" << took.count() << " s]\n" << std::flush;
    ++tally[outcome];
  }
  for (const auto& [outcome, count] : tally) {
    std::cout << count << " " << outcome << "\n";
  }
  return unclean ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "parts" && argc == 3) {
    std::filesystem::create_directories(argv[2]);
    for (const auto& file : occt_test::writeMutationParts(argv[2])) {
      std::cout << file.string() << "\n";
    }
    return 0;
  }
  if (command == "write" && argc >= 6) {
    return writeCorpus(std::strtoull(argv[2], nullptr, 10), std::atoi(argv[3]), argv[4], argc - 5,
                       argv + 5);
  }
  if (command == "import") {
    return importAll(argc - 2, argv + 2);
  }
  std::cerr << "usage: mutate_step parts DIR | write SEED COUNT DIR FILE... | import FILE...\n";
  return 2;
}
