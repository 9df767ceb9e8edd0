#include "console.h"

#include <mutex>
#include <utility>

#include "materials/material_db.h"

namespace materials {
namespace {

std::mutex& sink_mutex() {
  static std::mutex mutex;
  return mutex;
}

ConsoleSink& current_sink() {
  static ConsoleSink sink;
  return sink;
}

}  // namespace

void set_console_sink(ConsoleSink sink) {
  const std::lock_guard lock(sink_mutex());
  current_sink() = std::move(sink);
}

namespace detail {

void write_console_line(const std::string& line) {
  ConsoleSink sink;
  {
    const std::lock_guard lock(sink_mutex());
    sink = current_sink();
  }
  // Called outside the lock so that a sink may itself call back into the library.
  if (sink) {
    sink(line);
  }
}

}  // namespace detail
}  // namespace materials
