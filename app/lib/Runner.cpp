#include "Runner.h"

#include <ostream>

#include "RideWatch.h"
#include "SceneDump.h"
#include "Session.h"
#include "Trace.h"
#include "content/GameSettings.h"
#include "content/GameSetup.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"

namespace dl::app {

int runHeadless(const Options& options, std::ostream& out, std::ostream& err) {
    auto profile = openProfile(options);
    World world;
    world.setProfile(profile.get());
    setupGameWorld(world, loadGameSettings(options.gameSettings));
    const auto finish = [&](int status) {
        out.flush();
        profile->flush();
        world.setProfile(nullptr);
        if (!options.profile.empty()) log::setFile("");  // the log went with this run's profile
        return status;
    };
    RideWatch::install(world);
    if (!world.hasScene(options.scene)) {
        err << "dirtline-run: unknown scene '" << options.scene << "'\n";
        return finish(2);
    }
    applyOptions(world, options);
    world.loadSceneNow(options.scene);
    InputScript script(options.inputs);
    std::string error;
    const long frames = frameCount(options);
    for (long f = 1; f <= frames; ++f) {
        if (!script.apply(world, options.dt, error)) {
            err << "dirtline-run: " << error << "\n";
            return finish(2);
        }
        world.advanceFrame(options.dt);
        if (f % options.every == 0 || f == frames) out << traceLine(world, f) << '\n';
    }
    if (options.dumpScene) out << sceneLine(world) << '\n';
    if (options.dumpProfile) out << profileLine(world) << '\n';
    return finish(0);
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
