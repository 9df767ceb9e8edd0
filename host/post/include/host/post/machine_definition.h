#pragma once

#include <string>

namespace host::post {

// The G-code family a control reads. It fixes the vocabulary (which words exist) and what they
// mean (a dwell's unit, program numbers, comments); a machine definition fills in the rest.
enum class Dialect { Fanuc, Haas, LinuxCnc, Mach3, Grbl };

// How a program sends the spindle to the machine's tool change height and, at the end, the
// table to the operator.
enum class HomeReturn { G53, G28 };

// One machine as the post writes for it: its control's dialect and what the machine can do.
// Lengths in mm, feeds and rates in mm/min. The defaults are the bundled `fanuc` machine, the
// program every post wrote before machines could be chosen.
struct MachineDefinition {
  std::string name = "fanuc";
  std::string description = "Fanuc-style 3-axis vertical machining centre";
  Dialect dialect = Dialect::Fanuc;

  double maxSpindleRpm = 20000.0;
  double maxFeed = 10000.0;
  double rapidRate = 10000.0;
  double toolChangeSeconds = 8.0;

  bool toolChanger = true;
  long long minToolNumber = 1;
  long long maxToolNumber = 99;
  bool cannedCycles = true;
  bool helicalArcs = true;
  // Taps in step with the spindle: M29 S.. before G84 on Fanuc; Haas taps rigidly with G84.
  bool rigidTapping = false;

  int programNumber = 1001;
  std::string fileExtension = ".nc";
  bool lineNumbers = false;
  int lineNumberStep = 10;
  int decimals = 3;  // of coordinates; feeds have one, speeds none
  std::string coolantOn = "M08";
  std::string coolantOff = "M09";
  HomeReturn homeReturn = HomeReturn::G53;
  std::string safeStart = "G90 G17 G21 G40 G49 G80 G94";
};

// Reads a machine definition from its JSON text. Keys that are left out keep the defaults of
// the dialect's bundled machine; an unknown key, a value of the wrong type or out of range, or
// a setting the dialect has no word for throws std::invalid_argument naming the key.
MachineDefinition machineFromJson(const std::string& text);

// The definition as JSON, every key spelled out (what `vantor machines show` prints).
std::string machineToJson(const MachineDefinition& machine);

const char* dialectName(Dialect dialect);

}  // namespace host::post
