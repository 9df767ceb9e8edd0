#include "batch_command.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "batch_parts.h"
#include "batch_runner.h"
#include "batch_summary.h"
#include "content_hash.h"
#include "host/cam/local_library_root.h"
#include "output_file.h"
#include "printable_text.h"

namespace vantor::cli {

namespace {

// The status Ctrl-C leaves, as a shell reports a program ended by SIGINT.
constexpr int EXIT_INTERRUPTED = 130;
constexpr double DEFAULT_TIME_LIMIT_SECONDS = 900.0;

struct BatchOptions {
  std::string folder;
  std::string out;
  std::string library;
  std::string material;
  bool drilling = false;
  bool tapping = false;
  std::string thread_cut;
  std::string bore;
  std::string chamfer;
  bool all_sides = false;
  unsigned jobs = 0;
  double time_limit_seconds = DEFAULT_TIME_LIMIT_SECONDS;
};

// The Hole Maker's choices, as `vantor make` takes them.
std::vector<std::string> make_choices(const BatchOptions& options) {
  std::vector<std::string> words{"--library", options.library, "--material", options.material};
  if (options.drilling) {
    words.push_back("--drilling");
  }
  if (options.tapping) {
    words.push_back("--tapping");
  }
  for (const auto& [flag, value] :
       {std::pair{"--thread-cut", options.thread_cut}, std::pair{"--bore", options.bore},
        std::pair{"--chamfer", options.chamfer}}) {
    if (!value.empty()) {
      words.push_back(flag);
      words.push_back(value);
    }
  }
  if (options.all_sides) {
    words.push_back("--all-sides");
  }
  return words;
}

BatchJob job_for(const BatchPart& part, const PartFiles& files, const BatchOptions& options,
                 const std::filesystem::path& addin_dir) {
  // One run per part: the make writes the holes by side from the part it opened, so the part
  // is opened (and its STEP translated) once.
  std::vector<std::string> make{"--addin", addin_dir.string(), "make", part.file.string()};
  for (auto& word : make_choices(options)) {
    make.push_back(std::move(word));
  }
  for (const auto& word : {std::string("--json"), files.tree_json.string(), std::string("--post"),
                           files.program.string(), std::string("--svg"), files.hole_map.string(),
                           std::string("--holes-json"), files.holes_json.string()}) {
    make.push_back(word);
  }
  return {{{make, files.report, files.make_log, {}}}};
}

// What the part's row depends on: its bytes, the library's bytes and every choice made.
std::string input_hash(const BatchPart& part, const std::filesystem::path& library,
                       const BatchOptions& options) {
  ContentHash hash;
  std::error_code error;
  if (std::filesystem::is_regular_file(part.file, error)) {
    hash.add_file(part.file);
  } else {
    // A pipe or device is read by the run, never here: it never counts as unchanged.
    hash.add(std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  }
  hash.add_file(library);
  for (const auto& word : make_choices(options)) {
    hash.add(word);
  }
  hash.add(std::to_string(options.time_limit_seconds));
  return hash.hex();
}

// A finished row of an earlier run with the same inputs; runs that were cut short run again.
std::optional<PartRow> earlier_row(const PartFiles& files, const std::string& hash) {
  std::ifstream in(files.result);
  if (!in) {
    return std::nullopt;
  }
  const auto json = nlohmann::json::parse(in, nullptr, false);
  auto row = row_from_json(json);
  if (!row || row->input_hash != hash || row->status == "timeout" || row->status == "crashed" ||
      row->status == "cancelled") {
    return std::nullopt;
  }
  return row;
}

class BatchProgress {
 public:
  BatchProgress(std::size_t total, bool terminal) : total_(total), terminal_(terminal) {}

  void started() {
    ++running_;
    draw_bar();
  }
  void ended(const PartRow& row, bool reused) {
    running_ -= reused ? 0 : 1;
    ++done_;
    failed_ += row_failed(row) ? 1 : 0;
    std::ostringstream line;
    line << "vantor batch: [" << done_ << "/" << total_ << "] " << printable(row.part) << ": "
         << row.status;
    if (reused) {
      line << " (unchanged, not run again)";
    } else {
      line << " (" << std::fixed << std::setprecision(1) << row.seconds << " s)";
    }
    if (!row.error.empty()) {
      line << ": " << printable(row.error);
    }
    std::cerr << (terminal_ ? "\r\033[K" : "") << line.str() << '\n';
    draw_bar();
  }
  void finish() {
    if (terminal_) {
      std::cerr << "\r\033[K" << std::flush;
    }
  }

 private:
  void draw_bar() {
    if (!terminal_) {
      return;
    }
    constexpr std::size_t WIDTH = 30;
    const std::size_t filled = total_ == 0 ? WIDTH : done_ * WIDTH / total_;
    std::cerr << "\r\033[K[" << std::string(filled, '#') << std::string(WIDTH - filled, '.') << "] "
              << done_ << "/" << total_ << " parts, " << running_ << " running, " << failed_
              << " failed" << std::flush;
  }

  std::size_t total_;
  bool terminal_;
  std::size_t done_ = 0;
  std::size_t running_ = 0;
  std::size_t failed_ = 0;
};

int run_batch(const BatchOptions& options, const CliContext& context) {
  const std::filesystem::path folder = options.folder;
  const std::filesystem::path out = options.out;
  std::error_code error;
  const auto root = host::cam::tools::localLibraryRoot();
  const auto library =
      root ? host::cam::tools::resolveLocalLibraryUrl(
                 std::string(host::cam::tools::kLocalLibraryUrlPrefix) + options.library, *root)
           : std::nullopt;
  if (!library) {
    std::cerr << "vantor: no local tool library named '" << printable(options.library)
              << "' (see 'vantor libraries list')\n";
    return EXIT_USAGE;
  }
  if (!std::filesystem::create_directories(out, error) && error) {
    std::cerr << "vantor: cannot make the output folder " << out << ": " << error.message() << '\n';
    return EXIT_USAGE;
  }
  const auto parts = find_batch_parts(folder, out, out);
  if (parts.empty()) {
    std::cerr << "vantor: no STEP files (.step, .stp) below " << folder << '\n';
  }

  std::vector<BatchJob> jobs;
  std::vector<std::size_t> part_of_job;
  std::vector<std::optional<PartRow>> rows(parts.size());
  std::vector<PartFiles> files;
  std::vector<std::string> hashes;
  BatchProgress progress(parts.size(), isatty(STDERR_FILENO) != 0);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    files.push_back(part_files(parts[i].folder, parts[i].file.stem().string()));
    hashes.push_back(input_hash(parts[i], *library, options));
    if (auto earlier = earlier_row(files[i], hashes[i])) {
      earlier->part = parts[i].relative;
      rows[i] = std::move(earlier);
      progress.ended(*rows[i], true);
      continue;
    }
    std::filesystem::create_directories(parts[i].folder, error);
    std::filesystem::remove(files[i].result, error);
    // Written by the run only when it can tell the part's holes: none from an earlier run.
    std::filesystem::remove(files[i].holes_json, error);
    jobs.push_back(job_for(parts[i], files[i], options, context.addin_dir));
    part_of_job.push_back(i);
  }

  const auto summarize = [&] {
    std::vector<PartRow> finished;
    for (const auto& row : rows) {
      if (row) {
        finished.push_back(*row);
      }
    }
    return write_summary(out, finished);
  };

  const auto time_limit = std::chrono::milliseconds(
      static_cast<long long>(std::llround(options.time_limit_seconds * 1000.0)));
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  bool summary_written = summarize();
  const bool completed = run_batch_jobs(
      jobs,
      {.program = "/proc/self/exe",
       .parallel = options.jobs == 0 ? cores : options.jobs,
       .time_limit = time_limit},
      [&](std::size_t) { progress.started(); },
      [&](std::size_t job, const JobOutcome& outcome) {
        const std::size_t i = part_of_job[job];
        PartRow row = read_part_row(parts[i].relative, files[i], outcome, time_limit);
        row.input_hash = hashes[i];
        if (row.status != "cancelled") {
          write_whole_file(files[i].result, row_json(row).dump(2) + "\n");
        }
        rows[i] = row;
        progress.ended(row, false);
        summary_written = summarize();
      });
  progress.finish();

  std::vector<std::string> failed;
  for (const auto& row : rows) {
    if (row && row_failed(*row)) {
      failed.push_back(row->part);
    }
  }
  std::cout << "Summary written to " << (out / "summary.csv").string() << " and "
            << (out / "summary.json").string() << '\n';
  if (!completed) {
    std::cerr << "vantor: the batch was interrupted; the summary holds the parts that ended\n";
    return EXIT_INTERRUPTED;
  }
  if (!failed.empty()) {
    std::string names;
    for (const auto& name : failed) {
      names += (names.empty() ? "" : ", ") + printable(name);
    }
    std::cerr << "vantor: " << failed.size() << " of " << parts.size() << " parts failed: " << names
              << '\n';
    return EXIT_ADDIN_ERROR;
  }
  return summary_written ? EXIT_OK : EXIT_USAGE;
}

}  // namespace

void add_batch_command(CLI::App& app, CliContext& context) {
  auto options = std::make_shared<BatchOptions>();
  CLI::App* batch = app.add_subcommand(
      "batch",
      "Make every STEP file (.step, .stp, any letter case) below DIR, each in a 'vantor make' of\n"
      "its own, N at a time, with a progress bar on stderr. Per part, in OUT/<its path>/: the\n"
      "holes by side (holes.json), the report (report.txt), the operation tree (tree.json),\n"
      "the G-code program and the hole map, and the run's messages (make.log).\n"
      "OUT/summary.csv and OUT/summary.json hold a row per part: status (ok, no holes,\n"
      "failed operations, failed, timeout, crashed, cancelled), holes per kind, operations,\n"
      "failed operations, estimated machining time (s) and the error. A part whose part\n"
      "file, library and options are unchanged since its last finished run is not run again.\n"
      "Ctrl-C ends the running parts and keeps the summary of those that ended.\n"
      "Exit status 0, 1 when a part failed (named on stderr), 2 for bad usage, 130 after Ctrl-C.");
  batch->add_option("folder", options->folder, "folder of STEP parts (millimetres)")
      ->required()
      ->check(CLI::ExistingDirectory)
      ->type_name("DIR");
  batch->add_option("--out", options->out, "output folder (made when missing)")
      ->required()
      ->type_name("DIR");
  batch->add_option("--library", options->library, "tool library, as for 'vantor make'")
      ->required()
      ->type_name("NAME");
  batch->add_option("--material", options->material, "material preset, as for 'vantor make'")
      ->required()
      ->type_name("NAME");
  batch->add_flag("--drilling", options->drilling, "as for 'vantor make'");
  batch->add_flag("--tapping", options->tapping, "as for 'vantor make'");
  batch->add_option("--thread-cut", options->thread_cut, "as for 'vantor make'")
      ->type_name("MIN:MAX");
  batch->add_option("--bore", options->bore, "as for 'vantor make'")->type_name("ROUGH,FINISH");
  batch->add_option("--chamfer", options->chamfer, "as for 'vantor make'")->type_name("DIA");
  batch->add_flag("--all-sides", options->all_sides,
                  "as for 'vantor make': one setup and program per side the holes need");
  batch->add_option("--jobs", options->jobs, "parts made at once (default: the cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 1024u));
  batch
      ->add_option("--time-limit", options->time_limit_seconds,
                   "seconds a part may take before it is ended and recorded as 'timeout'")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.001, 86400.0))
      ->capture_default_str();
  batch->callback([options, &context] { context.exit_code = run_batch(*options, context); });
}

}  // namespace vantor::cli
