#include "host/post/machine_definition.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "dialect.h"

namespace host::post {

using detail::DialectWords;
using detail::dialectWords;
using nlohmann::ordered_json;

namespace {

[[noreturn]] void refuse(const std::string& key, const std::string& why) {
  throw std::invalid_argument("\"" + key + "\": " + why);
}

Dialect dialectNamed(const std::string& text) {
  for (Dialect dialect :
       {Dialect::Fanuc, Dialect::Haas, Dialect::LinuxCnc, Dialect::Mach3, Dialect::Grbl}) {
    if (text == dialectName(dialect)) {
      return dialect;
    }
  }
  refuse("dialect", "'" + text + "' is none of fanuc, haas, linuxcnc, mach3, grbl");
}

// What a definition of `dialect` holds for every key it leaves out.
MachineDefinition defaultsFor(Dialect dialect) {
  const DialectWords& words = dialectWords(dialect);
  MachineDefinition machine;
  machine.dialect = dialect;
  machine.toolChanger = words.toolChangeWord;
  machine.cannedCycles = words.cannedCycles;
  machine.programNumber = words.programNumber ? 1001 : 0;
  machine.coolantOn = detail::code(words, 'M', 8);
  machine.coolantOff = detail::code(words, 'M', 9);
  return machine;
}

// Reads the keys of one object, each once, and refuses the keys nobody asked for.
class Keys {
 public:
  explicit Keys(const ordered_json& object) : object_(object) {}

  const ordered_json* find(const std::string& key) {
    asked_.insert(key);
    const auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }

  void text(const std::string& key, std::string& into) {
    if (const ordered_json* value = find(key)) {
      if (!value->is_string()) {
        refuse(key, "expected a text");
      }
      into = value->get<std::string>();
    }
  }

  void flag(const std::string& key, bool& into) {
    if (const ordered_json* value = find(key)) {
      if (!value->is_boolean()) {
        refuse(key, "expected true or false");
      }
      into = value->get<bool>();
    }
  }

  void number(const std::string& key, double& into, double min, double max) {
    if (const ordered_json* value = find(key)) {
      if (!value->is_number() || !std::isfinite(value->get<double>()) ||
          value->get<double>() < min || value->get<double>() > max) {
        refuse(key, "expected a number from " + plain(min) + " to " + plain(max));
      }
      into = value->get<double>();
    }
  }

  template <typename Integer>
  void integer(const std::string& key, Integer& into, long long min, long long max) {
    if (const ordered_json* value = find(key)) {
      if (!value->is_number_integer() || value->get<long long>() < min ||
          value->get<long long>() > max) {
        refuse(key, "expected a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max));
      }
      into = static_cast<Integer>(value->get<long long>());
    }
  }

  // Every key must be one that was asked for.
  void refuseTheRest() const {
    for (const auto& [key, value] : object_.items()) {
      if (asked_.count(key) == 0) {
        refuse(key, "not a key of a machine definition");
      }
    }
  }

 private:
  static std::string plain(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }

  const ordered_json& object_;
  std::set<std::string> asked_;
};

// The number of an M or G code as the dialect would read it ("M08" and "M8" both 8); -1 when
// `text` is not such a code.
int codeNumber(const std::string& text, char letter) {
  if (text.size() < 2 || text.size() > 4 || text[0] != letter) {
    return -1;
  }
  int number = 0;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') {
      return -1;
    }
    number = number * 10 + (text[i] - '0');
  }
  return number;
}

void checkCoolant(const std::string& key, const std::string& text, const DialectWords& words,
                  std::initializer_list<int> allowed) {
  if (text.empty()) {
    return;  // a machine without coolant
  }
  const int number = codeNumber(text, 'M');
  bool fits = false;
  for (int code : allowed) {
    fits |= number == code;
  }
  if (!fits || words.mCodes.count(number) == 0) {
    refuse(key, "'" + text + "' is no coolant code of the " + words.name + " dialect");
  }
}

// The safe start block sets modes only, each a G code the dialect knows, and at least the ones
// every program of ours assumes: absolute, XY plane, millimetres.
void checkSafeStart(const std::string& text, const DialectWords& words) {
  static const std::set<int> modal = {17, 21, 40, 49, 54, 80, 90, 94};
  std::istringstream tokens(text);
  std::string token;
  std::set<int> codes;
  while (tokens >> token) {
    const int number = codeNumber(token, 'G');
    if (number < 0 || modal.count(number) == 0 || words.gCodes.count(number) == 0) {
      refuse("safeStart", "'" + token + "' is not a mode the " + std::string(words.name) +
                              " dialect sets at the start");
    }
    codes.insert(number);
  }
  for (int needed : {90, 17, 21}) {
    if (codes.count(needed) == 0) {
      refuse("safeStart", "must set G90, G17 and G21 (absolute, XY plane, millimetres)");
    }
  }
}

void checkWords(const MachineDefinition& machine, const ordered_json& json) {
  const DialectWords& words = dialectWords(machine.dialect);
  const std::string dialect = words.name;
  if (machine.toolChanger && !words.toolChangeWord) {
    refuse("toolChanger", "the " + dialect + " dialect has no tool change word");
  }
  if (machine.cannedCycles && !words.cannedCycles) {
    refuse("cannedCycles", "the " + dialect + " dialect has no drilling cycles");
  }
  if (machine.rigidTapping && words.rigidTap == detail::RigidTapWord::None) {
    refuse("rigidTapping", "the " + dialect + " dialect has no rigid tapping word we write");
  }
  if (json.contains("programNumber") && !words.programNumber) {
    refuse("programNumber", "the " + dialect + " dialect names no program by number");
  }
  if (words.programNumber && machine.programNumber > words.maxProgramNumber) {
    refuse("programNumber", "the " + dialect + " dialect numbers programs from 1 to " +
                                std::to_string(words.maxProgramNumber));
  }
  if (machine.minToolNumber > machine.maxToolNumber) {
    refuse("minToolNumber", "above maxToolNumber");
  }
  const std::string& extension = machine.fileExtension;
  if (extension.size() < 2 || extension.size() > 8 || extension[0] != '.' ||
      extension.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789", 1) != std::string::npos) {
    refuse("fileExtension", "expected a dot and up to 7 lower-case letters or digits");
  }
  checkCoolant("coolantOn", machine.coolantOn, words, {7, 8, 88});
  checkCoolant("coolantOff", machine.coolantOff, words, {9, 89});
  if (machine.coolantOn.empty() != machine.coolantOff.empty()) {
    refuse("coolantOff", "a machine either has coolant codes for on and off or none");
  }
  checkSafeStart(machine.safeStart, words);
}

}  // namespace

const char* dialectName(Dialect dialect) {
  return dialectWords(dialect).name;
}

MachineDefinition machineFromJson(const std::string& text) {
  ordered_json json;
  try {
    json = ordered_json::parse(text);
  } catch (const nlohmann::json::exception& error) {
    throw std::invalid_argument(std::string("not JSON: ") + error.what());
  }
  if (!json.is_object()) {
    throw std::invalid_argument("a machine definition is a JSON object");
  }
  Keys keys(json);
  std::string dialect;
  keys.text("dialect", dialect);
  if (dialect.empty()) {
    refuse("dialect", "missing");
  }
  MachineDefinition machine = defaultsFor(dialectNamed(dialect));
  keys.text("name", machine.name);
  if (machine.name.empty() || machine.name.find_first_not_of(
                                  "abcdefghijklmnopqrstuvwxyz0123456789_-.") != std::string::npos) {
    refuse("name", "expected lower-case letters, digits, '_', '-' or '.'");
  }
  keys.text("description", machine.description);
  keys.number("maxSpindleRpm", machine.maxSpindleRpm, 1.0, 1e6);
  keys.number("maxFeed", machine.maxFeed, 1.0, 1e6);
  keys.number("rapidRate", machine.rapidRate, 1.0, 1e6);
  keys.number("toolChangeSeconds", machine.toolChangeSeconds, 0.0, 3600.0);
  keys.flag("toolChanger", machine.toolChanger);
  keys.integer("minToolNumber", machine.minToolNumber, 1, 99999);
  keys.integer("maxToolNumber", machine.maxToolNumber, 1, 99999);
  keys.flag("cannedCycles", machine.cannedCycles);
  keys.flag("helicalArcs", machine.helicalArcs);
  keys.flag("rigidTapping", machine.rigidTapping);
  keys.integer("programNumber", machine.programNumber, 1, 99999);
  keys.text("fileExtension", machine.fileExtension);
  keys.flag("lineNumbers", machine.lineNumbers);
  keys.integer("lineNumberStep", machine.lineNumberStep, 1, 1000);
  keys.integer("decimals", machine.decimals, 3, 5);
  keys.text("coolantOn", machine.coolantOn);
  keys.text("coolantOff", machine.coolantOff);
  std::string home = "G53";
  keys.text("homeReturn", home);
  if (home != "G53" && home != "G28") {
    refuse("homeReturn", "expected \"G53\" or \"G28\"");
  }
  machine.homeReturn = home == "G28" ? HomeReturn::G28 : HomeReturn::G53;
  keys.text("safeStart", machine.safeStart);
  keys.refuseTheRest();
  checkWords(machine, json);
  return machine;
}

std::string machineToJson(const MachineDefinition& machine) {
  ordered_json json;
  json["name"] = machine.name;
  json["description"] = machine.description;
  json["dialect"] = dialectName(machine.dialect);
  json["maxSpindleRpm"] = machine.maxSpindleRpm;
  json["maxFeed"] = machine.maxFeed;
  json["rapidRate"] = machine.rapidRate;
  json["toolChangeSeconds"] = machine.toolChangeSeconds;
  json["toolChanger"] = machine.toolChanger;
  json["minToolNumber"] = machine.minToolNumber;
  json["maxToolNumber"] = machine.maxToolNumber;
  json["cannedCycles"] = machine.cannedCycles;
  json["helicalArcs"] = machine.helicalArcs;
  json["rigidTapping"] = machine.rigidTapping;
  if (dialectWords(machine.dialect).programNumber) {
    json["programNumber"] = machine.programNumber;
  }
  json["fileExtension"] = machine.fileExtension;
  json["lineNumbers"] = machine.lineNumbers;
  json["lineNumberStep"] = machine.lineNumberStep;
  json["decimals"] = machine.decimals;
  json["coolantOn"] = machine.coolantOn;
  json["coolantOff"] = machine.coolantOff;
  json["homeReturn"] = machine.homeReturn == HomeReturn::G28 ? "G28" : "G53";
  json["safeStart"] = machine.safeStart;
  return json.dump(2) + "\n";
}

}  // namespace host::post
