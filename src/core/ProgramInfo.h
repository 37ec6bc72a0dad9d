#pragma once

#include <QString>

// The version and the two options every program of the project answers.
namespace wm {

// The build's version, "1.6.0".
QString ProgramVersion();

// When the command line (`argc`, `argv` as main has them) holds "--help" (or
// "-h") or "--version", prints `usage` or "<program> <version>" to standard
// output and returns 0, the exit code; otherwise returns -1 and prints
// nothing. Needs no application object and no display.
int AnswerInfoOptions(int argc, char** argv, const char* program, const char* usage);

}  // namespace wm
