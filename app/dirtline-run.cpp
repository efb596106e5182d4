// The headless runner: loads a scene, plays scripted touches, prints the ridden vehicle as JSON
// lines. The same arguments print the same bytes.
#include <cmath>
#include <cstdio>
#include <iostream>

#include "CommandLine.h"
#include "Session.h"
#include "Trace.h"
#include "content/GameSetup.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"

int main(int argc, char** argv) {
    using namespace dl;
    app::Options options;
    std::string error;
    const unsigned sets = app::kCommonOptions | app::kRunnerOptions;
    if (!app::parseCommandLine(argc, argv, sets, options, error)) {
        std::cerr << "dirtline-run: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage("dirtline-run", sets);
        return 0;
    }
    log::setConsoleLevel(log::Level::Warning);

    auto profile = app::openProfile(options);
    int rc = 0;
    {
        World world;
        world.setProfile(profile.get());
        setupGameWorld(world);
        if (!world.hasScene(options.scene)) {
            std::cerr << "dirtline-run: unknown scene '" << options.scene << "'\n";
            return 2;
        }
        app::applyOptions(world, options);
        world.loadSceneNow(options.scene);
        app::InputScript script(options.inputs);
        if (!script.resolve(world, error)) {
            std::cerr << "dirtline-run: " << error << "\n";
            return 2;
        }
        const long frames = options.frames ? *options.frames
                                           : std::max(1L, static_cast<long>(std::llround(*options.seconds / options.dt)));
        std::string line;
        for (long f = 1; f <= frames; ++f) {
            script.apply(world, world.time().time);
            world.advanceFrame(options.dt);
            if (f % options.every == 0 || f == frames) std::cout << app::traceLine(world, f) << '\n';
        }
        if (options.dumpProfile) std::cout << app::profileLine(world) << '\n';
        std::cout.flush();
        profile->flush();
        world.setProfile(nullptr);
    }
    return rc;
}
