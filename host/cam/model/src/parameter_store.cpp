/*
 * Holds the live parameter state of one input, operation or folder and exposes it through the
 * CAMParameters API. A ParameterStore pairs a shared catalogue with one state per definition, at
 * the same index, holding the evaluated value, any assigned objects, a written flag and an offered
 * flag. writeExpression and assignObjects are the only ways these methods change a value. Both
 * refuse read-only stores and record the first-write order, and a write to a controller queues a
 * host event that recomputes which parameters are offered. The classes in the unnamed namespace
 * are views: ModelParameters lists offered indices, ModelParameter addresses one index, and the
 * typed value objects read current state and write back through the store.
 */
#include "host/cam/parameter_store.h"

#include <algorithm>

#include "host/api/core/host_call.h"
#include "host/api/core/host_error.h"
#include "host/api/fusion/brep.h"
#include "host/cam/cam_runtime.h"
#include "host/cam/expression.h"

namespace host::cam {

Catalogue sharedCatalogueFor(const std::string& strategy) {
  const auto* catalogue = catalogueFor(strategy);
  if (catalogue == nullptr) {
    return nullptr;
  }
  // The catalogues are static; the handle owns nothing.
  return Catalogue(std::shared_ptr<void>(), catalogue);
}

ParameterStore::ParameterStore(Catalogue catalogue, bool readOnly)
    : catalogue_(std::move(catalogue)), readOnly_(readOnly) {
  // One state per definition, in catalogue order, so a definition's index is also its state's
  // index.
  states_.reserve(catalogue_->size());
  for (const ParameterDefinition& each : *catalogue_) {
    ParameterState state;
    if (each.kind == ParameterKind::Geometry) {
      // Geometry gets only its kind set: no expression is evaluated and its object list starts
      // empty.
      state.value.kind = each.kind;
    } else {
      // Defaults go through the same evaluator as later writes, and they are not recorded as
      // written.
      state.value = evaluateExpression(each, each.defaultExpression);
    }
    states_.push_back(std::move(state));
  }
}

std::shared_ptr<ParameterStore> ParameterStore::create(Catalogue catalogue, bool readOnly) {
  // Conditions are computed before the store is returned, so offered flags already match the
  // defaults when any caller first sees them.
  std::shared_ptr<ParameterStore> store(new ParameterStore(std::move(catalogue), readOnly));
  store->refreshConditions();
  return store;
}

std::shared_ptr<ParameterStore> ParameterStore::copy() const {
  // Copies the catalogue handle, the states, the write order and the read-only flag. The copy of
  // an enable_shared_from_this base starts with no owner, so the new store's weak_from_this refers
  // to itself. Conditions are recomputed on the copy.
  std::shared_ptr<ParameterStore> store(new ParameterStore(*this));
  store->refreshConditions();
  return store;
}

std::optional<std::size_t> ParameterStore::indexOf(const std::string& name) const {
  // A linear scan that returns the first definition with that name, or nullopt when none matches.
  for (std::size_t i = 0; i < catalogue_->size(); ++i) {
    if ((*catalogue_)[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

std::vector<std::size_t> ParameterStore::offered() const {
  std::vector<std::size_t> indices;
  // Rebuilt on each call, in ascending index order, so parameter enumeration follows catalogue
  // order.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].offered) {
      indices.push_back(i);
    }
  }
  return indices;
}

void ParameterStore::markWritten(std::size_t index) {
  // Only the first write of an index is appended, so writeOrder_ records first writes without
  // repeats.
  if (!states_[index].written) {
    states_[index].written = true;
    writeOrder_.push_back(index);
  }
}

bool ParameterStore::isController(const std::string& name) const {
  // True when any condition in the catalogue names this parameter, for example cycleType or
  // useStockToLeave. It scans the whole catalogue on every call.
  return std::any_of(catalogue_->begin(), catalogue_->end(), [&](const ParameterDefinition& each) {
    return std::any_of(each.conditions.begin(), each.conditions.end(),
                       [&](const ParameterCondition& c) { return c.controller == name; });
  });
}

void ParameterStore::writeExpression(std::size_t index, const std::string& expression) {
  const ParameterDefinition& target = definition(index);
  // The read-only check comes before evaluation, so a refused write leaves the value and the
  // written flag untouched.
  if (readOnly_) {
    throw core::HostError("The parameter '" + target.name + "' is read-only.",
                          "CAMParameter.expression");
  }
  // If evaluation throws, nothing after it runs, so the value is not replaced and the index is not
  // marked as written.
  states_[index].value = evaluateExpression(target, expression);
  markWritten(index);
  if (isController(target.name)) {
    // The refresh is deferred to a host event, so offered flags keep the old controller value
    // until that event runs. For example, threadPitch appears only after a cycleType write has
    // been followed by the event. The weak capture lets a store that was destroyed meanwhile be
    // skipped.
    postHostEvent([weak = weak_from_this()] {
      if (const auto store = weak.lock()) {
        store->refreshConditions();
      }
    });
  }
}

void ParameterStore::assignObjects(std::size_t index,
                                   const std::vector<core::Ptr<core::Base>>& objects) {
  // Every object is checked before anything is stored, so one bad element rejects the whole list
  // and the previous objects stay. An empty list passes and clears the objects. Geometry writes
  // never trigger a condition refresh.
  const ParameterDefinition& target = definition(index);
  // Always throws, so each failed check ends the call.
  const auto refuse = [&](const std::string& why) {
    throw core::HostError("The parameter '" + target.name + "' " + why + ".",
                          "CadObjectParameterValue.value");
  };
  if (readOnly_) {
    refuse("is read-only");
  }
  if (target.kind != ParameterKind::Geometry) {
    refuse("does not take geometry");
  }
  for (const auto& object : objects) {
    if (!object) {
      refuse("cannot take a null object");
    }
    if (!fusion::BRepFace::cast(object)) {
      refuse("takes faces, not " + object->objectType());
    }
  }
  states_[index].objects = objects;
  markWritten(index);
}

void ParameterStore::refreshConditions() {
  // A parameter is offered only when every one of its conditions holds, so one with no conditions
  // is always offered. A controller name missing from the catalogue makes the condition fail.
  // Boolean controllers are compared as "true" or "false", and all other kinds by their text. The
  // controller's own offered flag plays no part.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    bool holds = true;
    for (const ParameterCondition& condition : definition(i).conditions) {
      const auto controller = indexOf(condition.controller);
      if (!controller) {
        holds = false;
        break;
      }
      const ParameterData& value = states_[*controller].value;
      const std::string current =
          value.kind == ParameterKind::Boolean ? (value.boolean ? "true" : "false") : value.text;
      if (std::find(condition.values.begin(), condition.values.end(), current) ==
          condition.values.end()) {
        holds = false;
        break;
      }
    }
    states_[i].offered = holds;
  }
}

std::string displayedExpression(const ParameterStore& store, std::size_t index) {
  // Non-geometry parameters show their stored expression text.
  if (store.definition(index).kind != ParameterKind::Geometry) {
    return store.state(index).value.expression;
  }
  const std::size_t count = store.state(index).objects.size();
  // Geometry shows a face count instead, for example "0 faces", "1 face" or "3 faces".
  return std::to_string(count) + (count == 1 ? " face" : " faces");
}

namespace {

using StorePtr = std::shared_ptr<ParameterStore>;

// A value object reads the parameter as it is now and writes through the parameter's store.
struct ValueBinding {
  // Holding the shared store keeps it alive for as long as any value object exists.
  StorePtr store;
  std::size_t index;
  // Reads the state on each call, so a value object always sees the latest write.
  const ParameterData& data() const { return store->state(index).value; }
};

class FloatValue : public FloatParameterValue {
 public:
  explicit FloatValue(ValueBinding binding) : b_(std::move(binding)) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::FloatParameterValueType;
  }
  double value() const override {
    core::hostCall("FloatParameterValue.value");
    return b_.data().number;
  }
  void value(double newValue) override {
    core::hostCall("FloatParameterValue.value");
    // Builds the expression as the number, a space and the kind's unit from unitOf, so a Length
    // write is stored in cm.
    b_.store->writeExpression(
        b_.index, shortestNumberText(newValue) + " " + unitOf(b_.store->definition(b_.index).kind));
  }

 private:
  ValueBinding b_;
};

class IntegerValue : public IntegerParameterValue {
 public:
  explicit IntegerValue(ValueBinding binding) : b_(std::move(binding)) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::IntegerParameterValueType;
  }
  std::int64_t value() const override {
    core::hostCall("IntegerParameterValue.value");
    // The stored double is converted by truncation toward zero.
    return static_cast<std::int64_t>(b_.data().number);
  }
  void value(std::int64_t newValue) override {
    core::hostCall("IntegerParameterValue.value");
    // Integers are written as bare digits with no unit.
    b_.store->writeExpression(b_.index, std::to_string(newValue));
  }

 private:
  ValueBinding b_;
};

class BooleanValue : public BooleanParameterValue {
 public:
  explicit BooleanValue(ValueBinding binding) : b_(std::move(binding)) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::BooleanParameterValueType;
  }
  bool value() const override {
    core::hostCall("BooleanParameterValue.value");
    return b_.data().boolean;
  }
  void value(bool newValue) override {
    core::hostCall("BooleanParameterValue.value");
    // Uses the bare true or false text that conditions compare against.
    b_.store->writeExpression(b_.index, newValue ? "true" : "false");
  }

 private:
  ValueBinding b_;
};

class StringValue : public StringParameterValue {
 public:
  explicit StringValue(ValueBinding binding) : b_(std::move(binding)) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::StringParameterValueType;
  }
  std::string value() const override {
    core::hostCall("StringParameterValue.value");
    return b_.data().text;
  }
  void value(const std::string& newValue) override {
    core::hostCall("StringParameterValue.value");
    // Wrapped in single quotes to form a string literal, as the text default is.
    b_.store->writeExpression(b_.index, "'" + newValue + "'");
  }

 private:
  ValueBinding b_;
};

class ChoiceValue : public ChoiceParameterValue {
 public:
  explicit ChoiceValue(ValueBinding binding) : b_(std::move(binding)) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::ChoiceParameterValueType;
  }
  std::string value() const override {
    core::hostCall("ChoiceParameterValue.value");
    return b_.data().text;
  }
  void value(const std::string& newValue) override {
    core::hostCall("ChoiceParameterValue.value");
    // Written as a quoted literal, the same form the choice defaults use.
    b_.store->writeExpression(b_.index, "'" + newValue + "'");
  }
  std::vector<std::string> possibleValues() const override {
    core::hostCall("ChoiceParameterValue.possibleValues");
    // Returns the catalogue's full list, whatever value is currently set.
    return b_.store->definition(b_.index).choices;
  }

 private:
  ValueBinding b_;
};

class CadObjectValue : public CadObjectParameterValue {
 public:
  explicit CadObjectValue(ValueBinding binding) : b_(std::move(binding)) {}
  ParameterValueTypes valueType() const override {
    return ParameterValueTypes::CadObjectParameterValueType;
  }
  std::vector<core::Ptr<core::Base>> value() const override {
    core::hostCall("CadObjectParameterValue.value");
    return b_.store->state(b_.index).objects;
  }
  void value(const std::vector<core::Ptr<core::Base>>& newValue) override {
    core::hostCall("CadObjectParameterValue.value");
    // Goes through assignObjects, so the face-only and read-only checks apply here too.
    b_.store->assignObjects(b_.index, newValue);
  }

 private:
  ValueBinding b_;
};

class ModelParameter : public CAMParameter {
 public:
  ModelParameter(StorePtr store, std::size_t index) : store_(std::move(store)), index_(index) {}

  std::string name() const override {
    core::hostCall("CAMParameter.name");
    return store_->definition(index_).name;
  }
  std::string expression() const override {
    core::hostCall("CAMParameter.expression");
    return store_->state(index_).value.expression;
  }
  void expression(const std::string& newExpression) override {
    core::hostCall("CAMParameter.expression");
    store_->writeExpression(index_, newExpression);
  }
  core::Ptr<ParameterValue> value() const override {
    core::hostCall("CAMParameter.value");
    ValueBinding binding{store_, index_};
    // Picks a new value object per call by kind. Every numeric kind other than Integer, namely
    // Length, Angle, Time, SpindleSpeed, FeedPerRevolution and FeedRate, falls to FloatValue.
    switch (store_->definition(index_).kind) {
      case ParameterKind::Boolean:
        return std::make_shared<BooleanValue>(std::move(binding));
      case ParameterKind::Choice:
        return std::make_shared<ChoiceValue>(std::move(binding));
      case ParameterKind::Text:
        return std::make_shared<StringValue>(std::move(binding));
      case ParameterKind::Integer:
        return std::make_shared<IntegerValue>(std::move(binding));
      case ParameterKind::Geometry:
        return std::make_shared<CadObjectValue>(std::move(binding));
      default:
        return std::make_shared<FloatValue>(std::move(binding));
    }
  }
  bool isEnabled() const override {
    core::hostCall("CAMParameter.isEnabled");
    // Reflects only the store's read-only flag, not whether the parameter is offered.
    return !store_->readOnly();
  }

 private:
  StorePtr store_;
  std::size_t index_;
};

class ModelParameters : public CAMParameters {
 public:
  explicit ModelParameters(StorePtr store) : store_(std::move(store)) {}

  std::size_t count() const override {
    core::hostCall("CAMParameters.count");
    // Counts offered parameters only, so a hidden parameter such as a drill's default threadPitch
    // is left out.
    return store_->offered().size();
  }
  core::Ptr<CAMParameter> item(std::size_t index) const override {
    core::hostCall("CAMParameters.item");
    const auto offered = store_->offered();
    // The index counts positions among offered parameters, not catalogue indices, and out-of-range
    // gives null.
    return index < offered.size() ? std::make_shared<ModelParameter>(store_, offered[index])
                                  : nullptr;
  }
  core::Ptr<CAMParameter> itemByName(const std::string& name) const override {
    core::hostCall("CAMParameters.itemByName");
    const auto index = store_->indexOf(name);
    // A parameter that is not offered gives null, just as an unknown name does.
    if (!index || !store_->state(*index).offered) {
      return nullptr;
    }
    return std::make_shared<ModelParameter>(store_, *index);
  }

 private:
  StorePtr store_;
};

}  // namespace

core::Ptr<CAMParameters> makeParameters(std::shared_ptr<ParameterStore> store) {
  // Each call returns a new view over the given store, and all views share the store's state.
  return std::make_shared<ModelParameters>(std::move(store));
}

}  // namespace host::cam
