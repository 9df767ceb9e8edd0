// A plug-in that lacks the `stop` entry: the host must refuse it with a clear message.
extern "C" __attribute__((visibility("default"))) bool run(const char*) {
  return true;
}
