#pragma once
// The headless run: load the scene, play the scripted touches, print a JSON line every K frames.
#include <iosfwd>

#include "CommandLine.h"

namespace dl::app {

// Exit status: 0 when the run completes, 1 when --verify finds a difference, 2 for a recording that
// cannot be read or written, an unknown scene, or a button or joystick an
// input does not find in the scene it acts in (one line on err).
int runHeadless(const Options& options, std::ostream& out, std::ostream& err);
// The whole tool: parse, --help, run.
int runnerMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace dl::app
