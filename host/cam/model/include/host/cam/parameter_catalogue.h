#pragma once

// The parameters the host offers for each operation strategy: name, kind, unit, default
// expression and, for choices, the allowed values.

#include <string>
#include <vector>

#include "host/cam/toolpath_engine.h"

namespace host::cam {

using ParameterKind = ParameterData::Kind;

// The unit a kind's values are kept in (FloatParameterValue::value):
//   Length "cm", Angle "rad", Time "s", SpindleSpeed "rpm", FeedPerRevolution "cm" (per
//   revolution), FeedRate "cm/min"; "" for the kinds without a unit.
std::string unitOf(ParameterKind kind);
// "length", "angle", ... as messages name a kind.
std::string kindName(ParameterKind kind);

// A parameter that the host brings in only while another parameter has one of some values
// (a tapping cycle's thread pitch, the stock to leave once it is switched on). The host
// re-checks such conditions when it processes events (doEvents) and when it adds an operation.
struct ParameterCondition {
  std::string controller;  // the parameter it depends on, e.g. "useStockToLeave"
  // Its values that bring this one in: choice values without quotes, "true" or "false".
  std::vector<std::string> values;
};

struct ParameterDefinition {
  std::string name;
  ParameterKind kind = ParameterKind::Length;
  std::string defaultExpression;     // "" for geometry
  std::vector<std::string> choices;  // allowed choice values, without quotes, in host order
  std::vector<ParameterCondition> conditions;  // all must hold; empty: always offered
};

// The catalogue of a strategy ("drill", "thread", "bore", "folder"), in the host's order; null
// for a strategy the host does not know.
const std::vector<ParameterDefinition>* catalogueFor(const std::string& strategy);
// The strategies the host knows, in the host's order.
std::vector<std::string> knownStrategies();

}  // namespace host::cam
