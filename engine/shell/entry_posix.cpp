/*
 * The POSIX entry point hands the arguments to runGuarded unchanged.
 */
#include "engine/shell/engine_main.h"

int main(int argc, char** argv) { return zorbit::runGuarded(argc, argv); }
