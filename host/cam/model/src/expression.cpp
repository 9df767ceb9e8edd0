#include "host/cam/expression.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <system_error>

#include "host/api/core/host_error.h"

namespace host::cam {

namespace {

using Kind = ParameterKind;

// A unit's value in the kind's own unit is number * multiply / divide; dividing by ten keeps
// decimal millimetres exact in centimetres (0.09 mm is 0.009 cm, not 0.009000000000000001).
struct Unit {
  std::string_view name;
  double multiply;
  double divide;
};

constexpr Unit kLengthUnits[] = {
    {"mm", 1.0, 10.0}, {"cm", 1.0, 1.0}, {"m", 100.0, 1.0}, {"in", 2.54, 1.0}, {"ft", 30.48, 1.0}};
constexpr Unit kFeedPerRevolutionUnits[] = {{"mm", 1.0, 10.0},    {"cm", 1.0, 1.0},
                                            {"in", 2.54, 1.0},    {"mm/rev", 1.0, 10.0},
                                            {"cm/rev", 1.0, 1.0}, {"in/rev", 2.54, 1.0}};
constexpr Unit kAngleUnits[] = {{"deg", std::numbers::pi, 180.0}, {"rad", 1.0, 1.0}};
constexpr Unit kTimeUnits[] = {{"ms", 1.0, 1000.0}, {"s", 1.0, 1.0}, {"min", 60.0, 1.0}};
constexpr Unit kSpindleSpeedUnits[] = {{"rpm", 1.0, 1.0}};
constexpr Unit kFeedRateUnits[] = {{"mm/min", 1.0, 10.0},  {"cm/min", 1.0, 1.0},
                                   {"m/min", 100.0, 1.0},  {"in/min", 2.54, 1.0},
                                   {"ft/min", 30.48, 1.0}, {"mm/s", 6.0, 1.0}};

template <std::size_t N>
std::optional<Unit> findUnit(const Unit (&units)[N], std::string_view name) {
  const auto found = std::find_if(std::begin(units), std::end(units),
                                  [&](const Unit& u) { return u.name == name; });
  if (found == std::end(units)) {
    return std::nullopt;
  }
  return *found;
}

std::optional<Unit> unitFor(Kind kind, std::string_view name) {
  switch (kind) {
    case Kind::Length:
      return findUnit(kLengthUnits, name);
    case Kind::FeedPerRevolution:
      return findUnit(kFeedPerRevolutionUnits, name);
    case Kind::Angle:
      return findUnit(kAngleUnits, name);
    case Kind::Time:
      return findUnit(kTimeUnits, name);
    case Kind::SpindleSpeed:
      return findUnit(kSpindleSpeedUnits, name);
    case Kind::FeedRate:
      return findUnit(kFeedRateUnits, name);
    default:
      return std::nullopt;
  }
}

// Every unit some kind knows, so that a unit of another kind is reported as such.
bool isAnyUnit(std::string_view name) {
  for (Kind kind : {Kind::Length, Kind::FeedPerRevolution, Kind::Angle, Kind::Time,
                    Kind::SpindleSpeed, Kind::FeedRate}) {
    if (unitFor(kind, name)) {
      return true;
    }
  }
  return false;
}

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && blank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

[[noreturn]] void refuse(const ParameterDefinition& definition, const std::string& expression,
                         const std::string& why) {
  throw core::HostError("The expression '" + expression + "' is not valid for the parameter '" +
                            definition.name + "': " + why + ".",
                        "CAMParameter.expression");
}

// A decimal number at the start of `text` (sign, digits, point, exponent); the rest of the
// text is left in `text`.
std::optional<double> leadingNumber(std::string_view& text) {
  std::string_view rest = text;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty() ||
      !(std::isdigit(static_cast<unsigned char>(rest.front())) != 0 || rest.front() == '.')) {
    return std::nullopt;
  }
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  if (error != std::errc() || !std::isfinite(value)) {
    return std::nullopt;
  }
  text = rest.substr(static_cast<std::size_t>(end - rest.data()));
  return negative ? -value : value;
}

std::optional<std::string> quoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '\'' || text.back() != '\'') {
    return std::nullopt;
  }
  const std::string_view inner = text.substr(1, text.size() - 2);
  if (inner.find('\'') != std::string_view::npos) {
    return std::nullopt;
  }
  return std::string(inner);
}

void evaluateNumber(const ParameterDefinition& definition, const std::string& expression,
                    std::string_view text, ParameterData& result) {
  const auto number = leadingNumber(text);
  if (!number) {
    refuse(definition, expression,
           "a " + kindName(definition.kind) + " is a number" +
               (definition.kind == Kind::Integer ? "" : " with a unit"));
  }
  const std::string_view unitText = trimmed(text);
  if (definition.kind == Kind::Integer) {
    if (!unitText.empty() || std::floor(*number) != *number) {
      refuse(definition, expression, "an integer is a whole number without a unit");
    }
    result.number = *number;
    return;
  }
  if (unitText.empty()) {
    result.number = *number;
    return;
  }
  const auto unit = unitFor(definition.kind, unitText);
  if (!unit) {
    refuse(definition, expression,
           isAnyUnit(unitText)
               ? "the unit '" + std::string(unitText) + "' is not a unit of " +
                     kindName(definition.kind) + " (" + unitOf(definition.kind) + ")"
               : "'" + std::string(unitText) + "' is not a unit");
  }
  result.number =
      unit->divide == 1.0 ? *number * unit->multiply : *number * unit->multiply / unit->divide;
}

}  // namespace

ParameterData evaluateExpression(const ParameterDefinition& definition,
                                 const std::string& expression) {
  ParameterData result;
  result.kind = definition.kind;
  result.expression = expression;
  const std::string_view text = trimmed(expression);
  if (text.empty()) {
    refuse(definition, expression, "the expression is empty");
  }
  switch (definition.kind) {
    case Kind::Geometry:
      refuse(definition, expression, "a geometry parameter takes its faces as its value");
    case Kind::Boolean:
      if (text != "true" && text != "false") {
        refuse(definition, expression, "a boolean is true or false");
      }
      result.boolean = text == "true";
      return result;
    case Kind::Choice: {
      const auto value = quoted(text);
      if (!value) {
        refuse(definition, expression, "a choice is one of its values in single quotes");
      }
      if (std::find(definition.choices.begin(), definition.choices.end(), *value) ==
          definition.choices.end()) {
        refuse(definition, expression, "'" + *value + "' is not one of its choices");
      }
      result.text = *value;
      return result;
    }
    case Kind::Text: {
      const auto value = quoted(text);
      if (!value) {
        refuse(definition, expression, "a text is written in single quotes");
      }
      result.text = *value;
      return result;
    }
    default:
      evaluateNumber(definition, expression, text, result);
      return result;
  }
}

std::string shortestNumberText(double value) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

}  // namespace host::cam
