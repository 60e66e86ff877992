#pragma once
// The program's command line, the same in both editions, read before any
// window or toolkit starts, so that asking for the version or the usage needs
// no display. The calculator takes three options, and every other argument is
// one of two questions; anything else is refused (the first unknown one is
// named):
//
//   nimbrel                 start the calculator
//   nimbrel --read-results  start it reading each result aloud
//   nimbrel --read-results=fast
//                           the same at a pace: normal, fast or fastest
//   nimbrel --numbers=digits --voice=en
//                           read numbers digit by digit, in English
//   nimbrel --voice=fr      "nimbrel: unknown value 'fr' for --voice (ar or
//                           en)" on standard error, status 2
//   nimbrel --read-results=slow
//                           "nimbrel: unknown pace 'slow' for --read-results
//                           (normal, fast or fastest)" on standard error,
//                           status 2
//   nimbrel --version       "Nimbrel <version>" on standard output, status 0
//   nimbrel --help          the usage on standard output, status 0
//   nimbrel --foo           "nimbrel: unknown argument '--foo' (try --help)"
//                           on standard error, status 2
//
// --help wins over --version when both are given. Each edition writes the
// answer where its users read it: the Linux one with GiveAnswer, the Windows
// one to the console or a message box (win32/console_answer.h).

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "sound/clip_id.h"
#include "speech/vocabulary.h"

namespace nimbrel::face {

struct CommandLineAnswer {
  bool start = true;                                 // start the calculator; status and texts are unused then
  int status = 0;                                    // the exit status otherwise
  std::string output;                                // for standard output
  std::string error;                                 // for standard error
  bool readResults = false;                          // when starting: read each result aloud
  Pace pace = Pace::Normal;                          // and at this pace
  speech::Numbers numbers = speech::Numbers::Words;  // numbers read as a number, or digit by digit
  speech::Voice voice = speech::Voice::Arabic;       // the own voice
};

// The arguments after the program's name.
CommandLineAnswer ReadCommandLine(std::span<const char* const> arguments);

// Writes an answer that does not start the calculator and gives the program's
// exit status: the answer's own, or 1 when its text cannot be written (a
// closed or full standard output).
int GiveAnswer(const CommandLineAnswer& answer, std::FILE* output, std::FILE* error);

// What the program says on standard error when its answer cannot be written,
// for the reason given ("No space left on device").
std::string CannotWriteMessage(std::string_view reason);

}  // namespace nimbrel::face
