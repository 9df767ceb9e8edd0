// `vantor`: runs the add-in in the simulated host, headless, and presses its buttons as a
// person would.

#include "vantor_main.h"

int main(int argc, char** argv) {
  vantor::cli::run_vantor(argc, argv);
}
