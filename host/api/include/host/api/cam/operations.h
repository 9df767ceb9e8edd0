#pragma once

#include <cstddef>
#include <iterator>
#include <string>

#include "host/api/cam/parameters.h"
#include "host/api/cam/tools.h"
#include "host/api/core/base.h"

namespace host::cam {

using core::Ptr;

class Operations;

// What an item of a setup's operation list has in common: an operation or a folder.
class OperationBase : public core::Base {
 public:
  ~OperationBase() override;

  virtual std::string name() const = 0;
  virtual void name(const std::string& newName) = 0;
  // "drill", "thread", "bore", ... or "folder" for a folder.
  virtual std::string strategy() const = 0;
  virtual Ptr<CAMParameters> parameters() const = 0;
  // Takes it out of its setup (a folder with everything in it); its toolpath goes with it.
  // False when it is no longer in a setup.
  virtual bool deleteMe() = 0;
};

// A machining operation of a setup.
class Operation : public OperationBase {
 public:
  ~Operation() override;
  std::string objectType() const override;
  static Ptr<Operation> cast(const Ptr<core::Base>& object) {
    return core::castTo<Operation>(object);
  }

  // The tool, or null when it has none.
  virtual Ptr<Tool> tool() const = 0;
  // Whether the host has generated a valid toolpath for it.
  virtual bool hasToolpath() const = 0;
  // The host's word on the last generation: empty when it went well, otherwise why not.
  virtual std::string generationError() const = 0;
};

// A folder of a setup's operation list (strategy "folder"), holding operations of its own.
class CAMFolder : public OperationBase {
 public:
  ~CAMFolder() override;
  std::string objectType() const override;
  static Ptr<CAMFolder> cast(const Ptr<core::Base>& object) {
    return core::castTo<CAMFolder>(object);
  }

  virtual Ptr<Operations> operations() const = 0;
};

// The settings of an operation before it is added: its strategy, tool, name and parameters.
class OperationInput : public core::Base {
 public:
  ~OperationInput() override;
  std::string objectType() const override;

  virtual std::string strategy() const = 0;
  virtual Ptr<Tool> tool() const = 0;
  virtual void tool(const Ptr<Tool>& newTool) = 0;
  virtual std::string displayName() const = 0;
  virtual void displayName(const std::string& newName) = 0;
  virtual Ptr<CAMParameters> parameters() const = 0;
};

// The operations (and folders) of a setup or of a folder, in the host's order.
class Operations : public core::Base {
 public:
  ~Operations() override;
  std::string objectType() const override;

  virtual std::size_t count() const = 0;
  // Null when out of range.
  virtual Ptr<OperationBase> item(std::size_t index) const = 0;
  // A new input of a strategy ("drill", "thread", "bore", "folder", ...). Throws HostError for
  // a strategy the host does not know.
  virtual Ptr<OperationInput> createInput(const std::string& strategy) = 0;
  // Adds an operation (or folder) made from the input at the end of this list; returns it, or
  // null when the host could not add it.
  virtual Ptr<OperationBase> add(const Ptr<OperationInput>& input) = 0;

  // Iteration over `item(0) ... item(count() - 1)`.
  class iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Ptr<OperationBase>;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Ptr<OperationBase>;
    iterator(const Operations* owner, std::size_t index) : owner_(owner), index_(index) {}
    Ptr<OperationBase> operator*() const { return owner_->item(index_); }
    iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const iterator& other) const { return index_ == other.index_; }
    bool operator!=(const iterator& other) const { return index_ != other.index_; }

   private:
    const Operations* owner_;
    std::size_t index_;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, count()}; }
};

// What `CAM::generateToolpath` hands back: the add-in polls it until generation is done.
class GenerateToolpathFuture : public core::Base {
 public:
  ~GenerateToolpathFuture() override;
  std::string objectType() const override;

  virtual bool isGenerationCompleted() const = 0;
  virtual std::size_t numberOfOperations() const = 0;
  virtual std::size_t numberOfCompleted() const = 0;
};

}  // namespace host::cam
