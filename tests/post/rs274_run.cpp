#include "rs274_run.h"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace post_test {

namespace fs = std::filesystem;

namespace {

// The interpreter starts in inches: the tool table and the parameter file are read in inches.
constexpr double kMmPerInch = 25.4;
constexpr double kHomeAboveWorkZero = 1000.0;

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<double> numbersIn(const std::string& arguments) {
  std::vector<double> numbers;
  std::string token;
  for (char c : arguments + ",") {
    if (c == ',' || c == ' ') {
      if (!token.empty()) {
        numbers.push_back(std::stod(token));
        token.clear();
      }
    } else {
      token += c;
    }
  }
  return numbers;
}

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "vantor-rs274-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder for rs274");
    }
    path_ = pattern;
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

bool rs274Available() {
  return std::system("command -v rs274 >/dev/null 2>&1") == 0;
}

std::vector<CanonEvent> readCanon(const std::string& text) {
  using Kind = CanonEvent::Kind;
  std::vector<CanonEvent> events;
  std::istringstream lines(text);
  std::string line;
  // "   24 N..... STRAIGHT_FEED(1.0000, ...)": sequence, the block's N word or dots, the call.
  static const std::regex call(R"(^\s*\d+ N\S*\s+([A-Z_]+)\((.*)\))");
  long long selected = 0;
  while (std::getline(lines, line)) {
    std::smatch match;
    if (!std::regex_search(line, match, call)) {
      continue;
    }
    const std::string name = match[1];
    const std::string arguments = match[2];
    CanonEvent event;
    event.text = name;
    if (name == "COMMENT") {
      event.kind = Kind::Comment;
      event.text = arguments.size() >= 2 ? arguments.substr(1, arguments.size() - 2) : "";
    } else if (name == "STRAIGHT_TRAVERSE" || name == "STRAIGHT_FEED") {
      const auto n = numbersIn(arguments);
      event.kind = name == "STRAIGHT_FEED" ? Kind::Feed : Kind::Traverse;
      event.to = {n.at(0), n.at(1), n.at(2)};
    } else if (name == "ARC_FEED") {
      const auto n = numbersIn(arguments);
      event.kind = Kind::Arc;
      event.to = {n.at(0), n.at(1), n.at(5)};
      event.centreX = n.at(2);
      event.centreY = n.at(3);
      event.counterClockwise = n.at(4) > 0.0;
    } else if (name == "SELECT_TOOL") {
      selected = static_cast<long long>(numbersIn(arguments).at(0));
    } else if (name == "CHANGE_TOOL") {
      // Its argument is the tool table's row; the tool is the one selected before.
      event.kind = Kind::ChangeTool;
      event.tool = selected;
    } else if (name == "USE_TOOL_LENGTH_OFFSET") {
      event.kind = Kind::ToolLengthOffset;
      event.value = numbersIn(arguments).at(2);
    } else if (name == "START_SPINDLE_CLOCKWISE") {
      event.kind = Kind::SpindleClockwise;
    } else if (name == "START_SPINDLE_COUNTERCLOCKWISE") {
      event.kind = Kind::SpindleCounterClockwise;
    } else if (name == "STOP_SPINDLE_TURNING") {
      event.kind = Kind::SpindleStop;
    } else if (name == "DWELL") {
      event.kind = Kind::Dwell;
      event.value = numbersIn(arguments).at(0);
    } else if (name == "PROGRAM_STOP") {
      event.kind = Kind::ProgramStop;
    }
    events.push_back(event);
  }
  return events;
}

InterpreterRun runRs274(const std::string& program, const std::vector<TableTool>& tools) {
  const Folder folder;
  const fs::path dir = folder.path();
  std::ofstream(dir / "program.ngc") << program;
  {
    std::ofstream table(dir / "tools.tbl");
    for (const TableTool& tool : tools) {
      char row[128];
      std::snprintf(row, sizeof row, "T%lld P%lld Z%.9f D0.1 ;\n", tool.number, tool.number,
                    tool.length / kMmPerInch);
      table << row;
    }
  }
  {
    char offset[64];
    std::snprintf(offset, sizeof offset, "5221 0\n5222 0\n5223 %.9f\n",
                  -kHomeAboveWorkZero / kMmPerInch);
    std::ofstream(dir / "parameters.var") << offset;
  }
  // Its own HOME: the interpreter shares its tool table through $HOME/.tool.mmap.
  const std::string command = "cd '" + dir.string() + "' && HOME='" + dir.string() +
                              "' rs274 -t tools.tbl -v parameters.var -g program.ngc canon.txt "
                              "</dev/null >messages.txt 2>&1";
  const int status = std::system(command.c_str());
  InterpreterRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream said(fileText(dir / "messages.txt"));
  std::string line;
  while (std::getline(said, line)) {
    if (line != "executing" && !line.empty()) {
      run.messages += line + "\n";
    }
  }
  run.events = readCanon(fileText(dir / "canon.txt"));
  return run;
}

}  // namespace post_test
