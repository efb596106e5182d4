/*
 * Drives a whole headless run, from the command line to the exit status. A ride recording, if
 * asked for, is opened first because it can replace the options that everything after it uses.
 * Then the profile, the World and its hooks are set up and the scene is loaded. Each pass of the
 * loop applies input, advances one frame, lets the tape look at the result and prints a trace line
 * when one is due.
 */
#include "Runner.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <cmath>
#include <ostream>
#include <thread>

#include "Autopilot.h"
#include "RideTape.h"
#include "RideWatch.h"
#include "SceneDump.h"
#include "Session.h"
#include "Trace.h"
#include "content/GameSetup.h"
#include "content/common/GameSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"

namespace dl::app {

namespace {
bool connected(World& world) {
    auto* rooms = world.service<net::RoomService>();
    return rooms && rooms->state() != net::ConnectionState::Disconnected;
}

// A count of 0 or less turns this condition off, so such a run ends by its frame count.
bool enoughPlayers(World& world, int players) {
    auto* rooms = world.service<net::RoomService>();
    return players > 0 && rooms && world.sceneName() == "Online" && rooms->inRoom() &&
           static_cast<int>(rooms->players().size()) >= players;
}
}  // namespace

int runHeadless(const Options& given, std::ostream& out, std::ostream& err) {
    Options options = given;
    std::unique_ptr<RideTape> tape;
    if (!given.record.empty() || !given.replay.empty()) {
        tape = std::make_unique<RideTape>();
        std::string why;
        if (!tape->open(given, options, why)) {
            err << "dirtline-run: " << why << "\n";
            return 2;
        }
    }
    // A verdict is the one line a verifying run prints.
    const bool traced = !tape || tape->mode() != RideTape::Mode::Verify;
    auto profile = openProfile(options);
    World world;
    world.setProfile(profile.get());
    setupGameWorld(world, loadGameSettings(options.gameSettings));
    // Once the profile is open, each return goes through here, so output and profile are flushed
    // and the World lets go of the store while both still exist.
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
    // Options and tape hooks come before the load: the settings, the seed and the scene hooks must
    // be in place when the scene is built.
    applyOptions(world, options);
    if (tape) tape->sceneHooks(world);
    world.loadSceneNow(options.scene);
    InputScript script(options.inputs);
    Autopilot pilot;
    std::string error;
    const long frames = frameCount(options);
    // Offline a run goes as fast as it can; the network needs real time to answer, so while
    // connected each frame waits out its own length.
    const auto frameLength = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(options.dt));
    auto due = std::chrono::steady_clock::now();
    for (long f = 1; f <= frames; ++f) {
        // Script and pilot act before advanceFrame, so frame f already runs with their presses;
        // the tape compares only after it.
        if (!script.apply(world, options.dt, error)) {
            err << "dirtline-run: " << error << "\n";
            return finish(2);
        }
        if (tape) tape->beforePilot(world, f);
        if (options.autopilot) pilot.apply(world);
        if (tape) tape->afterPilot(world);
        // Deadlines add up from the previous one, so a slow frame is made good by shorter waits
        // after it. Offline the deadline is reset to now, or a later connection would start with a
        // backlog and rush through frames.
        if (connected(world)) std::this_thread::sleep_until(due += frameLength);
        else due = std::chrono::steady_clock::now();
        world.advanceFrame(options.dt);
        if (std::string report; tape && !tape->afterFrame(world, f, report)) {
            out << report << '\n';
            return finish(1);
        }
        const bool last = f == frames || enoughPlayers(world, options.untilPlayers);
        // The last frame is traced even off the beat: 250 frames with every = 100 print 100, 200
        // and 250.
        if (traced && (f % options.every == 0 || last)) out << traceLine(world, f) << '\n';
        if (last) break;
    }
    if (enoughPlayers(world, options.untilPlayers)) {
        // The others who just met us must see us too before we go: a second more in the room.
        out.flush();
        // A dt of 0.02 gives 50 frames. The clamp keeps at least one frame for a long dt and at
        // most 1000 for a tiny one.
        const long linger = std::clamp(std::lround(1.0 / options.dt), 1L, 1000L);
        for (long f = 0; f < linger && connected(world); ++f) {
            std::this_thread::sleep_until(due += frameLength);
            world.advanceFrame(options.dt);
        }
    }
    if (options.dumpScene) out << sceneLine(world) << '\n';
    if (options.dumpProfile) out << profileLine(world) << '\n';
    // The tape finishes while the argument is evaluated, so it still has the World with its
    // profile attached, and its output is flushed with the rest.
    return finish(tape ? tape->finish(world, out, err) : 0);
}

int runnerMain(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Options options;
    std::string error;
    const unsigned sets = kCommonOptions | kRunnerOptions;
    if (!parseCommandLine(argc, argv, sets, options, error)) {
        err << "dirtline-run: " << error << "\n";
        return 2;
    }
    // Help is answered only after the whole line has parsed; a bad option beside it still ends in
    // status 2.
    if (options.help) {
        out << usage("dirtline-run", sets);
        return 0;
    }
    return runHeadless(options, out, err);
}

}  // namespace dl::app
