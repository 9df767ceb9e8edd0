#pragma once

// What a batch records per part, read back from the files the part's runs left in its output
// folder, and the batch's summary files.

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "batch_runner.h"

namespace vantor::cli {

// The files of one part's output folder.
struct PartFiles {
  std::filesystem::path folder;
  std::filesystem::path holes_json;  // as `vantor holes --json` prints it
  std::filesystem::path report;      // `vantor make`'s stdout
  std::filesystem::path make_log;    // its stderr
  std::filesystem::path tree_json;
  std::filesystem::path program;   // NAME.nc (with every side: NAME-<side>.nc)
  std::filesystem::path hole_map;  // NAME.svg
  std::filesystem::path result;    // this part's summary row and input hash
};

PartFiles part_files(const std::filesystem::path& folder, const std::string& name);

// Hole kinds counted in the summary, in column order.
inline const std::vector<std::string> HOLE_COLUMNS{"simple", "counterbore", "stepped", "tapped",
                                                   "partial"};

struct PartRow {
  // The part's path below the batch's folder.
  std::string part;
  // "ok", "no holes", "failed operations", "failed", "timeout", "crashed" or "cancelled".
  std::string status;
  std::map<std::string, int> holes;
  std::optional<int> operations;
  std::optional<int> failed_operations;
  std::optional<double> estimated_seconds;
  std::string error;
  double seconds = 0.0;
  // The fingerprint of the inputs this row was made from.
  std::string input_hash;
};

// The machining times of every setup sheet in `report` ("Estimated machining time: 4:52",
// "1:02:03"), added up, in seconds; nothing when it holds no sheet.
std::optional<double> sum_estimated_seconds(const std::string& report);

// Whether the row counts as a failed part of the batch.
bool row_failed(const PartRow& row);

// The row of a part whose runs ended with `outcome` (steps: holes, then make).
PartRow read_part_row(const std::string& part, const PartFiles& files, const JobOutcome& outcome,
                      std::chrono::milliseconds time_limit);

nlohmann::ordered_json row_json(const PartRow& row);
std::optional<PartRow> row_from_json(const nlohmann::json& json);

// summary.csv and summary.json in `folder`, each replaced whole. False after a line on stderr.
bool write_summary(const std::filesystem::path& folder, const std::vector<PartRow>& rows);

}  // namespace vantor::cli
