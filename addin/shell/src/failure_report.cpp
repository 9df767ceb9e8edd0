#include "failure_report.h"

#include <exception>
#include <string>

#include "vantor/failure_text.h"

namespace vantor {

void report_failure(const host::core::Ptr<host::core::UserInterface>& ui, std::string_view heading,
                    std::string_view caught_in) {
  const std::string text = std::string(heading) + failure_text(std::current_exception(), caught_in);
  try {
    if (ui) {
      ui->messageBox(text);
      return;
    }
  } catch (...) {
  }
  // Without a user interface, or when it cannot show the message: a handler must not let
  // anything escape into the host, and the console is the last place left to say what went
  // wrong.
  try {
    if (auto app = host::core::Application::get()) {
      app->log(text);
    }
  } catch (...) {
  }
}

}  // namespace vantor
