/*
 * Formats a caught exception_ptr for catch-all messages: describe rethrows it once and takes the
 * description and, for a HostError, the failing host call from where(). failure_text adds the
 * "Where:" line, and failure_description returns the description alone.
 */
#include "vantor/failure_text.h"

#include "host/api/core/host_error.h"

namespace vantor {

namespace {

struct Described {
  std::string description;
  std::string host_call;  // empty unless a host call failed
};

Described describe(const std::exception_ptr& failure) {
  if (!failure) {
    return {"Unknown failure", {}};
  }
  try {
    std::rethrow_exception(failure);
  } catch (const host::core::HostError& error) {
    return {error.description(), error.where()};
  } catch (const std::exception& error) {
    return {error.what(), {}};
  } catch (...) {
    return {"Unknown failure", {}};
  }
}

}  // namespace

std::string failure_text(const std::exception_ptr& failure, std::string_view caught_in) {
  const Described described = describe(failure);
  std::string text = described.description + "\nWhere: ";
  if (!described.host_call.empty()) {
    // For example, host call "Faces.item" caught in "g" gives "<description>\nWhere: host call
    // Faces.item, called from g"; without a host call only "g" follows "Where: ".
    text += "host call " + described.host_call + ", called from ";
  }
  text += caught_in;
  return text;
}

std::string failure_description(const std::exception_ptr& failure) {
  return describe(failure).description;
}

}  // namespace vantor
