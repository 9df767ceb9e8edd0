// Linked into every program that uses this library, in the sanitizer build only.
//
// OpenCASCADE's STEP translators build their settings tables, unit editors and default axis
// once per process and never free them, and XCAF's application is a process-wide singleton.
// LeakSanitizer reports that one-time state as leaks of the system's libTK* libraries; its size
// does not grow with the number of files read or written. The suppression names the libraries,
// not single functions, because Debian builds them without frame pointers: with the fast
// unwinder only the library is visible, and the slow one makes every allocation of a sanitized
// run far slower. Our own objects are allocated by our own code and stay reported.
//
// The list of applied suppressions is not printed, so a sanitized run's stderr holds only what
// the program itself says.

extern "C" const char* __lsan_default_suppressions() {
  return "leak:libTK\n";
}

extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
