#pragma once

// The library is built with hidden visibility; only what is marked here is seen by the
// dynamic loader (the add-in's dlsym, and tests that link the library directly).
#define MATERIALS_API __attribute__((visibility("default")))
