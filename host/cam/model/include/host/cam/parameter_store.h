#pragma once

// The parameters of one operation, operation input, folder or tool: the host's side of
// `CAMParameters`.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/api/cam/parameters.h"
#include "host/cam/parameter_catalogue.h"

namespace host::cam {

using Catalogue = std::shared_ptr<const std::vector<ParameterDefinition>>;

// The catalogue of a strategy as a shared handle; null for an unknown strategy.
Catalogue sharedCatalogueFor(const std::string& strategy);

// One parameter's current state.
struct ParameterState {
  ParameterData value;                         // evaluated; for geometry only `kind` is set
  std::vector<core::Ptr<core::Base>> objects;  // geometry parameters: the objects assigned
  bool written = false;  // the expression (or the objects) were set since creation
  bool offered = true;   // its conditions hold as the host last checked them
};

// The parameter values behind the API objects. Lives on the host's user-interface thread.
class ParameterStore : public std::enable_shared_from_this<ParameterStore> {
 public:
  // Every parameter at its default; conditions are checked at once.
  static std::shared_ptr<ParameterStore> create(Catalogue catalogue, bool readOnly = false);
  // An independent copy (an operation made from an input), conditions checked at once.
  std::shared_ptr<ParameterStore> copy() const;

  std::size_t size() const { return states_.size(); }
  const ParameterDefinition& definition(std::size_t index) const { return (*catalogue_)[index]; }
  const ParameterState& state(std::size_t index) const { return states_[index]; }
  // The index of the parameter of that name, offered or not.
  std::optional<std::size_t> indexOf(const std::string& name) const;
  // Indices of the offered parameters, in catalogue order.
  std::vector<std::size_t> offered() const;
  // Indices of the written parameters, in the order first written.
  const std::vector<std::size_t>& writeOrder() const { return writeOrder_; }
  bool readOnly() const { return readOnly_; }

  // Evaluates and sets an expression; throws core::HostError (value unchanged) when the host
  // refuses it or the store is read-only. A parameter that others depend on asks the host to
  // re-check their conditions when it next processes events.
  void writeExpression(std::size_t index, const std::string& expression);
  // Assigns the objects of a geometry parameter; throws core::HostError for a null entry, an
  // object that is not a face, a parameter that is not geometry, or a read-only store.
  void assignObjects(std::size_t index, const std::vector<core::Ptr<core::Base>>& objects);
  // Brings dependent parameters in or takes them out as their conditions now say.
  void refreshConditions();

 private:
  ParameterStore(Catalogue catalogue, bool readOnly);
  void markWritten(std::size_t index);
  bool isController(const std::string& name) const;

  Catalogue catalogue_;
  std::vector<ParameterState> states_;
  std::vector<std::size_t> writeOrder_;
  bool readOnly_ = false;
};

// The API view of a store (`CAMParameters`); every call passes the host-call guard.
core::Ptr<CAMParameters> makeParameters(std::shared_ptr<ParameterStore> store);

// The text a person sees for a parameter's value: its expression, or for geometry the number
// of objects ("2 faces").
std::string displayedExpression(const ParameterStore& store, std::size_t index);

}  // namespace host::cam
