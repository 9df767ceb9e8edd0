#pragma once

#include <string>

namespace materials::detail {

// Writes one line to the host's text console through the sink the add-in gave last.
void write_console_line(const std::string& line);

}  // namespace materials::detail
