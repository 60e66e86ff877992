#pragma once
// The program's command line, read before anything of Qt starts, so that
// asking for the version or the usage needs no display. The calculator itself
// takes no arguments; every argument is one of two questions, and anything
// else is refused (the first unknown one is named):
//
//   nimbrel                 start the calculator
//   nimbrel --version       "Nimbrel 1.3" on standard output, status 0
//   nimbrel --help          the usage on standard output, status 0
//   nimbrel --foo           "nimbrel: unknown argument '--foo' (try --help)"
//                           on standard error, status 2
//
// --help wins over --version when both are given.

#include <cstdio>
#include <span>
#include <string>

namespace nimbrel {

struct CommandLineAnswer {
  bool start = true;   // start the calculator; the rest is unused then
  int status = 0;      // the exit status otherwise
  std::string output;  // for standard output
  std::string error;   // for standard error
};

// The arguments after the program's name.
CommandLineAnswer ReadCommandLine(std::span<const char* const> arguments);

// Writes an answer that does not start the calculator and gives the program's
// exit status: the answer's own, or 1 when its text cannot be written (a
// closed or full standard output).
int GiveAnswer(const CommandLineAnswer& answer, std::FILE* output, std::FILE* error);

}  // namespace nimbrel
