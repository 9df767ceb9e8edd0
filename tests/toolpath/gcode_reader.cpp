#include "gcode_reader.h"

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace toolpath_test {

namespace {

const std::set<int> kKnownG = {0,  1,  2,  3,  17, 21, 28, 40, 43, 49, 53, 54,
                               73, 74, 80, 81, 82, 83, 84, 90, 91, 94, 99};
const std::set<int> kKnownM = {3, 4, 5, 6, 8, 9, 29, 30};
const std::set<int> kCycles = {73, 74, 81, 82, 83, 84};

struct Block {
  std::map<char, double> words;  // one of each letter besides G and M
  std::vector<int> g;
  std::vector<int> m;
  bool has(char letter) const { return words.count(letter) != 0; }
};

class Reader {
 public:
  explicit Reader(SafeHeight safeZ) : safeZ_(std::move(safeZ)) {}

  ReadResult read(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
      all.push_back(line);
    }
    if (all.size() < 3 || all.front() != "%" || all.back() != "%") {
      error(0, "the program is not framed by % lines");
    }
    for (std::size_t i = 1; i + 1 < all.size(); ++i) {
      lineNumber_ = static_cast<int>(i) + 1;
      readLine(all[i]);
    }
    if (cycle_ != 0) {
      error(lineNumber_, "a canned cycle is still active at the end");
    }
    if (!ended_) {
      error(lineNumber_, "no M30");
    }
    return std::move(result_);
  }

 private:
  void error(int line, const std::string& what) {
    result_.errors.push_back("line " + std::to_string(line) + ": " + what);
  }

  void readLine(std::string line) {
    // Comments: one per line, in parentheses, nothing nested.
    const auto open = line.find('(');
    if (open != std::string::npos) {
      const auto close = line.find(')', open);
      if (close == std::string::npos || line.find('(', open + 1) < close) {
        error(lineNumber_, "malformed comment");
        return;
      }
      result_.program.comments.push_back(line.substr(open + 1, close - open - 1));
      line = line.substr(0, open) + line.substr(close + 1);
    }
    if (ended_ && line.find_first_not_of(' ') != std::string::npos) {
      error(lineNumber_, "a block after M30");
    }
    static const std::regex word(R"(([A-Z])(-?\d+(\.\d*)?))");
    Block block;
    std::size_t at = 0;
    while (at < line.size()) {
      if (line[at] == ' ') {
        ++at;
        continue;
      }
      std::smatch match;
      const std::string rest = line.substr(at);
      if (!std::regex_search(rest, match, word, std::regex_constants::match_continuous)) {
        error(lineNumber_, "unreadable word in '" + line + "'");
        return;
      }
      const char letter = match[1].str()[0];
      const double value = std::stod(match[2].str());
      at += static_cast<std::size_t>(match.length(0));
      if (letter == 'G' || letter == 'M') {
        const int code = static_cast<int>(value);
        if (value != code || !(letter == 'G' ? kKnownG : kKnownM).count(code)) {
          error(lineNumber_, std::string("unknown code ") + letter + match[2].str());
        }
        (letter == 'G' ? block.g : block.m).push_back(code);
        continue;
      }
      if (std::string("OTSFXYZRQPIJH").find(letter) == std::string::npos) {
        error(lineNumber_, std::string("unknown word ") + letter);
        continue;
      }
      if (block.has(letter)) {
        error(lineNumber_, std::string("word twice: ") + letter);
      }
      block.words[letter] = value;
    }
    execute(block);
  }

  bool hasG(const Block& block, int code) const {
    for (int g : block.g) {
      if (g == code)
        return true;
    }
    return false;
  }
  bool hasM(const Block& block, int code) const {
    for (int m : block.m) {
      if (m == code)
        return true;
    }
    return false;
  }

  void execute(const Block& block) {
    if (block.has('O')) {
      result_.program.programNumber = static_cast<long long>(block.words.at('O'));
      return;
    }
    const bool axes = block.has('X') || block.has('Y') || block.has('Z');
    int motion = -1;
    for (int g : block.g) {
      if (g <= 3 || kCycles.count(g) || g == 80) {
        if (motion != -1)
          error(lineNumber_, "two motion codes in one block");
        motion = g;
      }
    }
    if (cycle_ != 0) {
      const bool onlyPosition = block.g.empty() && block.m.empty() && !block.has('T') &&
                                !block.has('S') && !block.has('H');
      if (motion == 80) {
        cycle_ = 0;
        modal_ = 80;
        ++result_.program.cycleCancels;
        return;
      }
      if (!onlyPosition) {
        error(lineNumber_, "a block other than a hole position before G80");
        cycle_ = 0;
      } else if (axes) {
        drill(block);
        return;
      }
    }
    if (hasG(block, 90) && hasG(block, 17) && hasG(block, 21)) {
      setUp_ = true;
    }
    if (hasG(block, 49)) {
      compensatedTool_ = 0;
    }
    if (block.has('F')) {
      feed_ = block.words.at('F');
    }
    if (block.has('T')) {
      pendingTool_ = static_cast<long long>(block.words.at('T'));
    }
    if (hasM(block, 6)) {
      if (spindle_ != 0)
        error(lineNumber_, "tool change with the spindle running");
      tool_ = pendingTool_;
      compensatedTool_ = 0;
      result_.program.toolChanges.push_back(tool_);
    }
    if (block.has('S')) {
      speed_ = static_cast<long long>(block.words.at('S'));
    }
    if (hasM(block, 3) || hasM(block, 4)) {
      if (tool_ == 0)
        error(lineNumber_, "spindle start without a tool");
      if (speed_ <= 0)
        error(lineNumber_, "spindle start without a speed");
      spindle_ = hasM(block, 3) ? 3 : 4;
    }
    if (hasM(block, 5))
      spindle_ = 0;
    if (hasM(block, 30)) {
      if (spindle_ != 0)
        error(lineNumber_, "program end with the spindle running");
      ended_ = true;
    }
    if (hasG(block, 91) && !hasG(block, 28)) {
      error(lineNumber_, "incremental positioning outside a home return");
    }
    if (hasG(block, 53) || hasG(block, 28)) {
      // To the machine's home (G53 in machine coordinates, G91 G28 through the point where the
      // tool is): always safe, never a cut.
      if (block.has('Z')) {
        atMachineHome_ = true;
        position_.reset();
      }
      return;
    }
    if (motion != -1)
      modal_ = motion;
    if (hasG(block, 43)) {
      if (!block.has('H') || static_cast<long long>(block.words.at('H')) != tool_) {
        error(lineNumber_, "G43 without the loaded tool's H");
      }
      compensatedTool_ = tool_;
    }
    if (!axes) {
      return;
    }
    if (!setUp_)
      error(lineNumber_, "motion before G90 G17 G21");
    if (spindle_ == 0)
      error(lineNumber_, "motion before the spindle runs");
    if (kCycles.count(modal_)) {
      cycle_ = modal_;
      ++result_.program.cycleBlocks;
      if (!block.has('R') || !block.has('Z'))
        error(lineNumber_, "a cycle without R or Z");
      r_ = block.has('R') ? block.words.at('R') : 0.0;
      q_ = block.has('Q') ? std::optional<double>(block.words.at('Q')) : std::nullopt;
      p_ = block.has('P') ? std::optional<double>(block.words.at('P')) : std::nullopt;
      if ((cycle_ == 83 || cycle_ == 73) && !q_)
        error(lineNumber_, "a pecking cycle without Q");
      if (cycle_ == 82 && !p_)
        error(lineNumber_, "G82 without P");
      if (cycle_ == 84 && spindle_ != 3)
        error(lineNumber_, "G84 without M03");
      if (cycle_ == 74 && spindle_ != 4)
        error(lineNumber_, "G74 without M04");
      if (r_ < safeZ_(target(block), target(block)) - 1e-9)
        error(lineNumber_, "R plane below the safe height");
      if (!position_ || position_->z < r_ - 1e-9)
        error(lineNumber_, "cycle started below R");
      drill(block);
      return;
    }
    move(block);
  }

  Xyz target(const Block& block) const {
    // From the machine's home the tool stands above everything.
    Xyz to = position_.value_or(Xyz{0.0, 0.0, 1e9});
    if (block.has('X'))
      to.x = block.words.at('X');
    if (block.has('Y'))
      to.y = block.words.at('Y');
    if (block.has('Z'))
      to.z = block.words.at('Z');
    return to;
  }

  void requireCut(const Block& block) {
    if (compensatedTool_ == 0 || compensatedTool_ != tool_) {
      error(lineNumber_, "a cut before G43 of the loaded tool");
    }
    if (!(feed_ > 0.0))
      error(lineNumber_, "a cut without a feed");
    if (!position_ || (!block.has('X') || !block.has('Y') || !block.has('Z'))) {
      if (!position_)
        error(lineNumber_, "a cut from an unknown position");
    }
  }

  void drill(const Block& block) {
    requireCut(block);
    Xyz to = target(block);
    // The hole depth is modal within the cycle.
    if (block.has('Z')) {
      cycleZ_ = to.z;
    } else {
      to.z = cycleZ_;
    }
    // A later block may give the next hole an R plane of its own.
    if (block.has('R')) {
      r_ = block.words.at('R');
      if (r_ < safeZ_(to, to) - 1e-9)
        error(lineNumber_, "R plane below the safe height");
    }
    if (position_ && (to.x != position_->x || to.y != position_->y) &&
        position_->z < safeZ_(*position_, to) - 1e-9) {
      error(lineNumber_, "cycle moves across below the safe height");
    }
    if (to.z >= r_)
      error(lineNumber_, "cycle depth not below R");
    DrilledHole hole{cycle_, to.x, to.y, to.z, r_, feed_, q_, p_, tool_, speed_};
    result_.program.drilled.push_back(hole);
    // G99: back at the R plane, above the hole.
    position_ = Xyz{to.x, to.y, r_};
  }

  void move(const Block& block) {
    const Xyz to = target(block);
    if (modal_ == 0) {
      const bool across = !position_ || to.x != position_->x || to.y != position_->y;
      if (across && block.has('Z'))
        error(lineNumber_, "rapid across and down at once");
      const bool fromSafe =
          position_ ? position_->z >= safeZ_(*position_, to) - 1e-9 : atMachineHome_;
      if (across && !fromSafe)
        error(lineNumber_, "rapid across below the safe height");
      if (block.has('Z') && (compensatedTool_ == 0 || compensatedTool_ != tool_)) {
        error(lineNumber_, "Z move without tool length compensation");
      }
      if (!position_ && !(block.has('X') && block.has('Y'))) {
        error(lineNumber_, "first move does not give X and Y");
      }
      position_ = to;
      atMachineHome_ = false;
      return;
    }
    if (modal_ == 1 || modal_ == 2 || modal_ == 3) {
      requireCut(block);
      if (!position_)
        return;
      if (modal_ == 1) {
        result_.program.feedEnds.push_back(to);
      } else {
        if (!block.has('I') || !block.has('J')) {
          error(lineNumber_, "an arc without I and J");
          return;
        }
        const double cx = position_->x + block.words.at('I');
        const double cy = position_->y + block.words.at('J');
        const double r0 = std::hypot(position_->x - cx, position_->y - cy);
        const double r1 = std::hypot(to.x - cx, to.y - cy);
        if (std::abs(r0 - r1) > 2e-3)
          error(lineNumber_, "arc end off its circle");
        result_.program.arcs.push_back({modal_ == 3, *position_, to, cx, cy, feed_, tool_});
      }
      position_ = to;
      return;
    }
    error(lineNumber_, "axis words without a motion mode");
  }

  SafeHeight safeZ_;
  int lineNumber_ = 0;
  ReadResult result_;
  bool setUp_ = false;
  bool ended_ = false;
  int modal_ = -1;
  int cycle_ = 0;
  double r_ = 0.0;
  double cycleZ_ = 0.0;
  std::optional<double> q_;
  std::optional<double> p_;
  double feed_ = 0.0;
  long long pendingTool_ = 0;
  long long tool_ = 0;
  long long compensatedTool_ = 0;
  long long speed_ = 0;
  int spindle_ = 0;
  bool atMachineHome_ = false;
  std::optional<Xyz> position_;
};

}  // namespace

ReadResult readProgram(const std::string& text, double safeZ) {
  return Reader([safeZ](const Xyz&, const Xyz&) { return safeZ; }).read(text);
}

ReadResult readProgram(const std::string& text, SafeHeight safeZ) {
  return Reader(std::move(safeZ)).read(text);
}

}  // namespace toolpath_test
