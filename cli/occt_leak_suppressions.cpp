// Built into programs that run OpenCASCADE's STEP translator under the sanitizer build only.
// The translator keeps one-time tables (unit editors, driver tables) until the process ends,
// which LeakSanitizer reports as leaks of the system library; without this every run of the
// sanitized `vantor` would end in a leak report and a failing exit status. The list of
// suppressions used is not printed, so stderr holds only what the program itself says.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libTK\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
