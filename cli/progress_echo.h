#pragma once

// What the person sees while the Hole Maker runs, echoed to stderr: message boxes and console
// lines one line each; the progress dialog as a bar redrawn in place on a terminal, or as one
// line when it opens and one when it closes otherwise (a log file needs no bar).

#include "host_session.h"

namespace vantor::cli {

TranscriptPrinter progress_bar_printer(bool stderr_is_terminal);

}  // namespace vantor::cli
