#pragma once

// Material names, library names and other text from files a person may have edited by hand, as
// this program prints them: control characters escaped (see host::post::printableText).

#include <string>
#include <string_view>

#include "host/post/display_text.h"

namespace vantor::cli {

inline std::string printable(std::string_view text) {
  return host::post::printableText(text);
}

}  // namespace vantor::cli
