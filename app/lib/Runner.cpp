#include "Runner.h"

#include <cmath>
#include <ostream>

#include "RideWatch.h"
#include "Session.h"
#include "Trace.h"
#include "content/GameSetup.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"

namespace dl::app {

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    auto profile = openProfile(options);
    World world;
    world.setProfile(profile.get());
    setupGameWorld(world);
    RideWatch::install(world);
    if (!world.hasScene(options.scene)) {
        err << "dirtline-run: unknown scene '" << options.scene << "'\n";
        world.setProfile(nullptr);
        return 2;
    }
    applyOptions(world, options);
    world.loadSceneNow(options.scene);
    InputScript script(options.inputs);
    std::string error;
    if (!script.resolve(world, error)) {
        err << "dirtline-run: " << error << "\n";
        world.setProfile(nullptr);
        return 2;
    }
    const long frames = options.frames ? *options.frames
                                       : std::max(1L, static_cast<long>(std::llround(*options.seconds / options.dt)));
    for (long f = 1; f <= frames; ++f) {
        script.apply(world, world.time().time);
        world.advanceFrame(options.dt);
        if (f % options.every == 0 || f == frames) out << traceLine(world, f) << '\n';
    }
    if (options.dumpProfile) out << profileLine(world) << '\n';
    out.flush();
    profile->flush();
    world.setProfile(nullptr);
    return 0;
}

int runnerMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Options options;
    std::string error;
    const unsigned sets = kCommonOptions | kRunnerOptions;
    if (!parseCommandLine(argc, argv, sets, options, error)) {
        err << "dirtline-run: " << error << "\n";
        return 2;
    }
    if (options.help) {
        out << usage("dirtline-run", sets);
        return 0;
    }
    return runHeadless(options, out, err);
}

}  // namespace dl::app
