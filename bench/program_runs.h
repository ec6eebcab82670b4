// Whole runs of a program, timed from its start to its exit: what a user of
// `huf` or `zstd` waits for, start-up and file reading included.
#pragma once

#include <string>
#include <vector>

namespace vorsel::bench {

// Runs `arguments` (the program's path first) with standard output to
// /dev/null and returns the wall-clock seconds until it exits. Throws
// std::runtime_error when it cannot start or exits with another status than 0.
double SecondsOfProgram(const std::vector<std::string>& arguments);

// The folder of the running benchmark program, where `huf` is built beside it.
std::string ProgramFolder();

}  // namespace vorsel::bench
