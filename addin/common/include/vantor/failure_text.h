#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace vantor {

// Turns a caught failure into the text shown after a catch-all's heading: a readable
// description, then where it happened. For a failing host call that is the host call and the
// add-in function that made it; for anything else the add-in function that caught it.
//
//   catch (...) {
//     ui->messageBox("Hole Analysis Failed:\n" +
//                    failure_text(std::current_exception(), "_helper_analyze_all_holes"));
//   }
std::string failure_text(const std::exception_ptr& failure, std::string_view caught_in);

// Only the description of a failure (no location), for messages that show the description
// alone.
std::string failure_description(const std::exception_ptr& failure);

}  // namespace vantor
