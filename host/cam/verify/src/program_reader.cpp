#include "host/cam/verify/program_reader.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>

namespace host::cam::verify {

using toolpath::Point2;
using toolpath::Point3;

namespace {

constexpr double kMmPerInch = 25.4;

struct Block {
  std::vector<double> g;
  std::vector<int> m;
  std::map<char, double> words;
  std::optional<double> word(char letter) const {
    const auto found = words.find(letter);
    return found == words.end() ? std::nullopt : std::optional<double>(found->second);
  }
  bool hasG(double code) const {
    for (double given : g) {
      if (std::abs(given - code) < 1e-9) {
        return true;
      }
    }
    return false;
  }
};

// Splits a line into words; the comments go to `comment`.
Block parseBlock(const std::string& line, std::string& comment, std::string& problem) {
  Block block;
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c == '(') {
      const auto close = line.find(')', at);
      comment =
          line.substr(at + 1, close == std::string::npos ? std::string::npos : close - at - 1);
      if (close == std::string::npos) {
        break;
      }
      at = close + 1;
      continue;
    }
    if (c == ';') {
      comment = line.substr(at + 1);
      break;
    }
    if (std::isspace(static_cast<unsigned char>(c)) || c == '%') {
      ++at;
      continue;
    }
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!std::isalpha(static_cast<unsigned char>(letter))) {
      problem = std::string("unreadable character '") + c + "'";
      return {};
    }
    ++at;
    while (at < line.size() && line[at] == ' ') {
      ++at;
    }
    const char* start = line.c_str() + at;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start || !std::isfinite(value)) {
      problem = std::string("no number after ") + letter;
      return {};
    }
    at += static_cast<std::size_t>(end - start);
    if (letter == 'G') {
      block.g.push_back(value);
    } else if (letter == 'M') {
      block.m.push_back(static_cast<int>(std::lround(value)));
    } else {
      block.words[letter] = value;
    }
  }
  return block;
}

bool isCycle(int code) {
  return code == 73 || code == 74 || code == 76 || code == 81 || code == 82 || code == 83 ||
         code == 84 || code == 85 || code == 86 || code == 89;
}

class Reader {
 public:
  ReadProgram read(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNumber_;
      std::string comment;
      std::string problem;
      const Block block = parseBlock(line, comment, problem);
      if (!problem.empty()) {
        note(problem);
        continue;
      }
      if (!comment.empty() && block.g.empty() && block.words.empty() && block.m.empty()) {
        // An operation comment between moves names what follows.
        pendingLabel_ = comment;
        labelChanged_ = true;
        continue;
      }
      execute(block);
    }
    return std::move(result_);
  }

 private:
  void note(const std::string& problem) {
    result_.problems.push_back("line " + std::to_string(lineNumber_) + ": " + problem);
  }

  double length(double value) const { return inches_ ? value * kMmPerInch : value; }

  std::size_t operation() {
    if (result_.operations.empty() || labelChanged_ || toolChanged_) {
      const std::string label =
          !pendingLabel_.empty() ? pendingLabel_ : "T" + std::to_string(tool_);
      result_.operations.push_back({label, tool_, lineNumber_});
      labelChanged_ = false;
      toolChanged_ = false;
    }
    return result_.operations.size() - 1;
  }

  void add(MotionKind kind, Point3 to, Point2 centre = {}) {
    // Moves at the machine's home height touch nothing.
    if (known_ && std::isfinite(to.z)) {
      result_.motions.push_back({kind, position_, to, centre, operation(), -1, lineNumber_});
    }
    position_ = to;
  }

  // The position a block's axis words name.
  Point3 target(const Block& block) const {
    Point3 to = position_;
    auto axis = [&](char letter, double& value) {
      if (const auto word = block.word(letter)) {
        value = incremental_ && std::isfinite(value) ? value + length(*word) : length(*word);
      }
    };
    axis('X', to.x);
    axis('Y', to.y);
    axis('Z', to.z);
    return to;
  }

  void execute(const Block& block) {
    for (double g : block.g) {
      const int code = static_cast<int>(std::lround(g));
      if (std::abs(g - code) > 1e-9) {
        continue;  // G43.4 and the like: no move
      }
      switch (code) {
        case 20:
          inches_ = true;
          break;
        case 21:
          inches_ = false;
          break;
        case 90:
          incremental_ = false;
          break;
        case 91:
          incremental_ = true;
          break;
        case 98:
          returnToStart_ = true;
          break;
        case 99:
          returnToStart_ = false;
          break;
        case 18:
        case 19:
          note("arcs outside the XY plane (G" + std::to_string(code) + ") are not supported");
          break;
        case 0:
        case 1:
        case 2:
        case 3:
          motion_ = code;
          cycle_ = 0;
          break;
        case 80:
          cycle_ = 0;
          motion_ = -1;
          break;
        default:
          if (isCycle(code)) {
            if (cycle_ == 0) {
              startZ_ = position_.z;
            }
            cycle_ = code;
            motion_ = -1;
          }
          break;
      }
    }
    if (const auto t = block.word('T')) {
      pendingTool_ = std::llround(*t);
    }
    for (int m : block.m) {
      if (m == 6) {
        tool_ = pendingTool_;
        toolChanged_ = true;
      }
    }
    const bool axes = block.word('X') || block.word('Y') || block.word('Z');
    if (block.hasG(53) || block.hasG(28)) {
      // Machine coordinates or the reference point: taken as the machine's home, above all.
      if (axes) {
        position_.z = kHome;
      }
      return;
    }
    if (cycle_ != 0) {
      if (const auto r = block.word('R')) {
        retractZ_ = incremental_ ? startZ_ + length(*r) : length(*r);
      }
      if (const auto z = block.word('Z')) {
        bottomZ_ = incremental_ ? retractZ_ + length(*z) : length(*z);
      }
      if (block.word('X') || block.word('Y')) {
        drill(block);
      } else if (block.word('Z') && known_) {
        drill(block);
      }
      return;
    }
    if (!axes) {
      return;
    }
    const Point3 to = target(block);
    if (!known_) {
      // The first positioning: the tool comes down from home once X and Y are known.
      if (block.word('X') && block.word('Y')) {
        known_ = true;
        position_ = {to.x, to.y, block.word('Z') ? to.z : kHome};
        if (block.word('Z')) {
          result_.motions.push_back({MotionKind::Rapid,
                                     {to.x, to.y, kHome},
                                     position_,
                                     {},
                                     operation(),
                                     -1,
                                     lineNumber_});
        }
      } else {
        position_ = to;
      }
      return;
    }
    switch (motion_) {
      case 0:
        add(MotionKind::Rapid, to);
        break;
      case 1:
        add(MotionKind::Feed, to);
        break;
      case 2:
      case 3:
        arc(block, to);
        break;
      default:
        note("axis words without a motion mode");
        position_ = to;
        break;
    }
  }

  void drill(const Block& block) {
    Point3 to = position_;
    if (const auto x = block.word('X')) {
      to.x = incremental_ ? position_.x + length(*x) : length(*x);
    }
    if (const auto y = block.word('Y')) {
      to.y = incremental_ ? position_.y + length(*y) : length(*y);
    }
    if (!std::isfinite(to.x) || !std::isfinite(to.y)) {
      note("a drilling cycle from an unknown position");
      return;
    }
    if (!known_) {
      known_ = true;
      position_ = {to.x, to.y, kHome};
    }
    if (!std::isfinite(startZ_)) {
      startZ_ = retractZ_;
    }
    const double returnZ = returnToStart_ ? std::max(startZ_, retractZ_) : retractZ_;
    const bool feedOut = cycle_ == 84 || cycle_ == 74 || cycle_ == 85 || cycle_ == 89;
    position_ = appendCycleMotions(result_.motions, position_, {to.x, to.y}, bottomZ_, retractZ_,
                                   returnZ, feedOut, operation(), -1, lineNumber_);
  }

  void arc(const Block& block, const Point3& to) {
    Point2 centre;
    const auto i = block.word('I');
    const auto j = block.word('J');
    if (i || j) {
      centre = {position_.x + length(i.value_or(0.0)), position_.y + length(j.value_or(0.0))};
    } else if (const auto r = block.word('R')) {
      const double radius = length(*r);
      const double dx = to.x - position_.x;
      const double dy = to.y - position_.y;
      const double chord = std::hypot(dx, dy);
      if (chord < 1e-9 || chord > 2.0 * std::abs(radius) + 1e-6) {
        note("an arc whose radius does not reach its end");
        position_ = to;
        return;
      }
      const double h = std::sqrt(std::max(0.0, radius * radius - chord * chord / 4.0));
      // Left of the chord for a counter-clockwise arc of under half a turn; R < 0: the long way.
      double side = (motion_ == 3) == (radius > 0.0) ? 1.0 : -1.0;
      centre = {position_.x + dx / 2.0 - side * h * dy / chord,
                position_.y + dy / 2.0 + side * h * dx / chord};
    } else {
      note("an arc without I, J or R");
      position_ = to;
      return;
    }
    add(motion_ == 2 ? MotionKind::ArcCW : MotionKind::ArcCCW, to, centre);
  }

  ReadProgram result_;
  int lineNumber_ = 0;
  bool inches_ = false;
  bool incremental_ = false;
  bool returnToStart_ = false;
  int motion_ = -1;
  int cycle_ = 0;
  double startZ_ = kHome;
  double retractZ_ = 0.0;
  double bottomZ_ = 0.0;
  long long pendingTool_ = 0;
  long long tool_ = 0;
  bool toolChanged_ = false;
  bool labelChanged_ = false;
  std::string pendingLabel_;
  bool known_ = false;
  Point3 position_{std::nan(""), std::nan(""), kHome};
};

}  // namespace

ReadProgram readProgram(const std::string& text) {
  return Reader().read(text);
}

}  // namespace host::cam::verify
