#include "progress_echo.h"

#include <iostream>
#include <memory>
#include <string>

namespace vantor::cli {

namespace {

constexpr int BAR_WIDTH = 40;

struct BarState {
  std::string title;
  bool drawn = false;  // a bar without its line end is on the terminal
};

void end_bar_line(BarState& bar) {
  if (bar.drawn) {
    std::cerr << '\n';
    bar.drawn = false;
  }
}

void draw_bar(BarState& bar, int value) {
  const int filled = value * BAR_WIDTH / 100;
  std::cerr << '\r' << bar.title << " [" << std::string(static_cast<std::size_t>(filled), '#')
            << std::string(static_cast<std::size_t>(BAR_WIDTH - filled), ' ') << "] "
            << "(Ctrl-C cancels)" << std::flush;
  bar.drawn = true;
}

}  // namespace

TranscriptPrinter progress_bar_printer(bool stderr_is_terminal) {
  auto bar = std::make_shared<BarState>();
  return [bar, stderr_is_terminal](const host::sim::TranscriptEntry& entry) {
    using Kind = host::sim::TranscriptEntry::Kind;
    switch (entry.kind) {
      case Kind::ProgressShown:
        bar->title = entry.text;
        if (!stderr_is_terminal) {
          std::cerr << host::sim::describe(entry) << '\n';
        }
        return;
      case Kind::ProgressValue:
        if (stderr_is_terminal) {
          draw_bar(*bar, entry.value);
        }
        return;
      case Kind::ProgressHidden:
        end_bar_line(*bar);
        std::cerr << host::sim::describe(entry) << '\n';
        return;
      case Kind::MessageBox:
      case Kind::ConsoleLine:
        end_bar_line(*bar);
        std::cerr << host::sim::describe(entry) << '\n';
        return;
    }
  };
}

}  // namespace vantor::cli
