#pragma once
// The runner called as a program would be, in this process: its exit status, stdout and stderr.
#include <sstream>
#include <string>
#include <vector>

#include "Runner.h"

namespace dl::app {

inline int runRunner(std::vector<const char*> args, std::string& out, std::string& err) {
    args.insert(args.begin(), "dirtline-run");
    std::ostringstream o, e;
    const int rc = runnerMain(static_cast<int>(args.size()), args.data(), o, e);
    out = o.str();
    err = e.str();
    return rc;
}

}  // namespace dl::app
