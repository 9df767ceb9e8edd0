#pragma once

#include <cstddef>
#include <string>

#include "host/api/core/base.h"
#include "host/api/core/user_interface.h"

namespace host::core {

// One product of a document, e.g. the design or the CAM product ("CAMProductType").
class Product : public Base {
 public:
  ~Product() override;
  virtual std::string productType() const = 0;
};

class Products {
 public:
  virtual ~Products();
  // The product of this type, or null.
  virtual Ptr<Product> itemByProductType(const std::string& productType) const = 0;
  virtual std::size_t count() const = 0;
  virtual Ptr<Product> item(std::size_t index) const = 0;
};

class Document : public Base {
 public:
  ~Document() override;
  std::string objectType() const override;
  virtual std::string name() const = 0;
  virtual Ptr<Products> products() const = 0;
};

class Application : public Base {
 public:
  // The running host's application, or null when no host is running.
  static Ptr<Application> get();
  ~Application() override;
  std::string objectType() const override;

  virtual Ptr<UserInterface> userInterface() = 0;
  // The document in front, or null when none is open.
  virtual Ptr<Document> activeDocument() = 0;
  // Writes one line to the host's text console.
  virtual void log(const std::string& message) = 0;
};

// Lets the host process pending events (a click on a progress dialog's Cancel included).
void doEvents();

}  // namespace host::core
