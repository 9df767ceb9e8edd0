#pragma once

#include <mutex>

namespace host::occt {

// OpenCASCADE reports through its default messenger, which prints to the console. The host
// shows no such chatter, so the console printers are removed once for the whole process.
void silenceOcctConsole();

// STEP translation reads process-wide settings (Interface_Static: the session's length unit,
// naming modes), so every read or write sets them and runs under this one lock.
std::mutex& stepTranslationMutex();

}  // namespace host::occt
