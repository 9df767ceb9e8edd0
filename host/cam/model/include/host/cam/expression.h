#pragma once

// How the host reads a parameter expression.

#include <string>

#include "host/cam/parameter_catalogue.h"
#include "host/cam/toolpath_engine.h"

namespace host::cam {

// Evaluates `expression` for a parameter of `definition`, as the host does:
// - a number, optionally followed by a unit of the parameter's kind, converted to the kind's
//   unit (unitOf); a bare number is taken in that unit. Units: lengths and feeds per
//   revolution mm, cm, m, in, ft (also mm/rev, cm/rev, in/rev for feeds per revolution);
//   angles deg, rad; times ms, s, min; spindle speeds rpm; feed rates mm/min, cm/min, m/min,
//   in/min, ft/min, mm/s;
// - an integer parameter takes a whole number without unit;
// - a boolean parameter takes true or false;
// - a choice takes one of its allowed values in single quotes ('deep-drilling');
// - a text parameter takes any text in single quotes.
// Surrounding blanks are ignored. Anything else, and any expression for a geometry parameter,
// throws core::HostError naming the parameter and the expression. The result keeps the
// expression exactly as given.
ParameterData evaluateExpression(const ParameterDefinition& definition,
                                 const std::string& expression);

// The shortest text that reads back to the same double ("0.1", "1061", "1e-05").
std::string shortestNumberText(double value);

}  // namespace host::cam
