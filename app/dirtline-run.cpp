// The headless runner; see app/lib/Runner.h and the README for its contract.
#include <iostream>

#include "Runner.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
    dl::log::setConsoleLevel(dl::log::Level::Warning);
    return dl::app::runnerMain(argc, argv, std::cout, std::cerr);
}
