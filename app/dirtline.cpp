// Dirtline: the game in a window.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Autopilot.h"
#include "RideTape.h"
#include "CommandLine.h"
#include "SceneDump.h"
#include "Session.h"
#include "TopView.h"
#include "content/GameSetup.h"
#include "content/common/GameSettings.h"
#include "flow/DisplayChoice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/FramePacer.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/net/RoomService.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/WindowDisplay.h"
#include "platform/store/SqliteProfileStore.h"
#include "platform/ui/draw/SystemBrowser.h"
#include "platform/ui/draw/UiRenderer.h"
#include "replay/Recording.h"
#include "showcase/ShowcaseScene.h"

namespace {

constexpr long kMaxWindowSide = 16384;  // beyond any display; keeps the size an int

// The window's own options; the rest of the command line is the one the headless runner takes.
struct WindowArgs {
    std::string screenshot;
    long frames = 0;
    long screenshotAt = 0;  // 0: the last frame
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool windowGiven = false;  // --width, --height or --fullscreen: over the stored display choice
    bool vsync = true;
    bool topView = false;
    bool noUi = false;
    bool sceneGiven = false;
    bool profileGiven = false;
    std::string replay;  // a recording to ride in the window
    bool scripted() const { return !screenshot.empty() || frames > 0; }
};

const char* kWindowUsage =
    "  --screenshot FILE  render the frames, write the last one as a PNG to FILE and exit\n"
    "  --frames N         run N frames and exit, 1 to 1000000 (default 1 with --screenshot)\n"
    "  --screenshot-at K  take the --screenshot picture after frame K (1 to --frames) and run\n"
    "                     on to the last frame (so another window can take its picture too)\n"
    "                     With either, every frame is 1/60 s of game time, so a run repeats\n"
    "                     exactly, and the profile is a fresh temporary one unless --profile\n"
    "                     is given; otherwise frames follow real time. While connected to the\n"
    "                     room service a scripted frame also lasts 1/60 s of real time\n"
    "  --width W          window width (default 1280)\n"
    "  --height H         window height (default 720)\n"
    "  --fullscreen       start fullscreen (F11 toggles it while playing)\n"
    "                     Without any of these three the window starts as the settings'\n"
    "                     DISPLAY page last left it in the profile (fullscreen or a window\n"
    "                     of a size), else at 1280 x 720\n"
    "  --no-vsync         do not wait for the display between frames where no frame rate is\n"
    "                     set (a scene that sets one holds it by sleeping, without vsync)\n"
    "  --top-view         show every scene from straight above: the whole circuit on a track,\n"
    "                     the ground round the start on the other maps, with no fog\n"
    "  --no-ui            draw no buttons, texts or panels, only the world (the map cards'\n"
    "                     pictures); scripted presses still work\n"
    "  --replay FILE      ride a recording (dirtline-run --record) in the window: its map and\n"
    "                     vehicle, its --set keys and seed, the vehicle moved along its poses\n"
    "                     under the ride's own camera; in \"Game\" unless --scene is given,\n"
    "                     on a fresh temporary profile unless --profile is. A file that is not\n"
    "                     a recording, of another format version or truncated: one line, exit 2\n";

std::string usage() {
    // The shared options as the runner explains them, but for the two whose defaults differ here.
    std::istringstream shared(dl::app::usage("dirtline", dl::app::kCommonOptions));
    std::string text =
        "usage: dirtline [options]\n\n"
        "  --scene NAME       scene to start in (default \"Menu\"; \"RenderShowcase\" shows the\n"
        "                     renderer by itself)\n"
        "  --profile PATH     profile database to use, with the log dirtline.log beside it\n"
        "                     (default: the player's own, $XDG_DATA_HOME/dirtline/profile.db or\n"
        "                     ~/.local/share/dirtline/profile.db; with --screenshot or --frames\n"
        "                     a fresh temporary one and no log file)\n";
    std::string line;
    std::getline(shared, line);  // its usage line
    bool skip = false;
    while (std::getline(shared, line)) {
        if (line.empty()) continue;
        if (line.rfind("  --", 0) == 0) skip = line.rfind("  --scene", 0) == 0 || line.rfind("  --profile", 0) == 0;
        if (!skip) text += line + "\n";
    }
    return text + kWindowUsage + "  --help             this text\n";
}

// Takes the window's options out of argv; what is left goes to the shared parser.
bool takeWindowArgs(int argc, char** argv, WindowArgs& w, std::vector<const char*>& rest, std::string& error) {
    rest.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto number = [&](long min, long max, long& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            std::string v = argv[++i];
            long n = 0;
            if (!dl::app::parseLong(v, n) || n < min || n > max) {
                error = a + ": '" + v + "' is not a whole number from " + std::to_string(min) + " to " +
                        std::to_string(max);
                return false;
            }
            out = n;
            return true;
        };
        long n = 0;
        if (a == "--screenshot") {
            if (i + 1 >= argc) {
                error = a + " needs a file name";
                return false;
            }
            w.screenshot = argv[++i];
        } else if (a == "--frames") {
            if (!number(1, dl::app::kMaxFrames, w.frames)) return false;
        } else if (a == "--screenshot-at") {
            if (!number(1, dl::app::kMaxFrames, w.screenshotAt)) return false;
        } else if (a == "--width" || a == "--height") {
            if (!number(64, kMaxWindowSide, n)) return false;
            (a == "--width" ? w.width : w.height) = int(n);
            w.windowGiven = true;
        } else if (a == "--fullscreen") {
            w.fullscreen = true;
            w.windowGiven = true;
        } else if (a == "--no-vsync") {
            w.vsync = false;
        } else if (a == "--top-view") {
            w.topView = true;
        } else if (a == "--no-ui") {
            w.noUi = true;
        } else if (a == "--replay") {
            if (i + 1 >= argc) {
                error = a + " needs a file name";
                return false;
            }
            w.replay = argv[++i];
        } else {
            w.sceneGiven |= a == "--scene";
            w.profileGiven |= a == "--profile";
            rest.push_back(argv[i]);
        }
    }
    if (!w.screenshot.empty() && w.frames == 0) w.frames = w.screenshotAt > 0 ? w.screenshotAt : 1;
    if (w.screenshotAt > 0 && w.screenshot.empty()) {
        error = "--screenshot-at needs --screenshot FILE";
        return false;
    }
    if (w.screenshotAt > w.frames) {
        error = "--screenshot-at " + std::to_string(w.screenshotAt) + " is after the last frame (" +
                std::to_string(w.frames) + ")";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dl;
    WindowArgs win;
    std::vector<const char*> rest;
    app::Options options;
    std::string error;
    if (!takeWindowArgs(argc, argv, win, rest, error) ||
        !app::parseCommandLine(int(rest.size()), rest.data(), app::kCommonOptions, options, error)) {
        std::cerr << "dirtline: " << error << "\n";
        return 2;
    }
    if (options.help) {
        std::cout << usage();
        return 0;
    }
    // What a replay rides goes into the profile; the player's is left as it is.
    replay::Recording recording;
    if (!win.replay.empty()) {
        if (!replay::readRecording(win.replay, recording, error) ||
            !app::optionsForRecording(recording, win.replay, options, error)) {
            std::cerr << "dirtline: " << error << "\n";
            return 2;
        }
        if (!win.sceneGiven) options.scene = "Game";
        win.sceneGiven = true;
    }
    // The player's own profile, unless a script runs us: a screenshot must not change it.
    if (!win.profileGiven && !win.scripted() && win.replay.empty()) options.profile = defaultProfilePath().string();
    auto profile = app::openProfile(options);

    WindowOptions wo;
    wo.width = win.width;
    wo.height = win.height;
    wo.fullscreen = win.fullscreen;
    wo.vsync = win.vsync && !win.scripted();  // scripted runs go as fast as they can
    Window window(wo);
    if (!window.isOpen()) {
        std::cerr << "dirtline: cannot open the game window: " << window.error() << "\n";
        return 1;
    }

    int exitCode = 0;
    {
        World world;
        world.setProfile(profile.get());
        // Everything the game installs, in one place.
        setupGameWorld(world, loadGameSettings(options.gameSettings));
        // 50 physics steps a second on a 60 Hz (or faster) display: show bodies blended between
        // steps, or every sixth frame stands still.
        if (auto* physics = PhysicsWorld::of(world)) physics->smoothing = true;
        registerShowcaseScene(world);
        installRenderer(world, window);
        WindowDisplay::install(world, window);
        if (!win.windowGiven) applyStoredDisplay(world);
        // Scripted runs stay silent and repeatable; the mixer still mixes.
        AudioMixer::install(world, win.scripted() ? AudioDeviceKind::Null : AudioDeviceKind::Sdl);
        std::unique_ptr<UiLayer> ui;
        if (!win.noUi) {
            ui = std::make_unique<UiLayer>(world, window);
            if (!ui->ok()) log::error("The UI could not start; the game runs without it");
        }
        if (win.topView) app::showFromAbove(world, float(win.width) / float(win.height));
        // A scripted run only logs the links it would open.
        if (!win.scripted()) useSystemBrowser(world);

        std::string start = win.sceneGiven ? options.scene : world.hasScene("Menu") ? "Menu" : "Game";
        if (!world.hasScene(start)) {
            std::cerr << "dirtline: unknown scene '" << start << "'\n";
            return 2;
        }
        // A played game draws its own seed, or every player would get the same name, spawn spot
        // and wheel; a scripted one repeats. Logged, so a ride can be played again.
        if (!options.seedGiven && !win.scripted()) options.seed = std::random_device{}();
        log::info("Random seed " + std::to_string(options.seed));
        app::applyOptions(world, options);
        if (!win.replay.empty()) app::rideRecordingInScenes(world, recording);
        world.loadSceneNow(start);
        app::InputScript script(options.inputs);
        app::Autopilot pilot;

        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        // A scene's target frame rate is held by sleeping with vsync off (the display's pace would
        // cap it at its refresh rate); without one, vsync as asked.
        FramePacer pacer;
        int pacedRate = -1;
        // A scripted run goes as fast as it can, except while connected: the network answers in
        // real time, so there each 1/60 s frame waits out its own length.
        const auto scriptedFrame = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / 60.0));
        auto due = Clock::now();
        for (long frame = 1; !world.quitRequested(); ++frame) {
            window.pumpEvents(&world);
            float dt = 1.0f / 60.0f;
            if (!win.scripted()) {
                auto now = Clock::now();
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
            }
            if (!script.apply(world, dt, error)) {
                std::cerr << "dirtline: " << error << "\n";
                exitCode = 2;
                break;
            }
            if (options.autopilot) pilot.apply(world);
            world.advanceFrame(dt);
            window.drawOverlays();
            const long pictureFrame = win.screenshotAt > 0 ? win.screenshotAt : win.frames;
            if (!win.screenshot.empty() && frame == pictureFrame && !window.saveScreenshot(win.screenshot))
                exitCode = 1;
            if (win.scripted() && frame >= win.frames) break;
            window.swap();
            if (win.scripted()) {
                auto* rooms = world.service<net::RoomService>();
                if (rooms && rooms->state() != net::ConnectionState::Disconnected)
                    std::this_thread::sleep_until(due += scriptedFrame);
                else due = Clock::now();
                continue;
            }
            const int target = world.time().targetFrameRate;
            if (target != pacedRate) {
                pacedRate = target;
                pacer.setTargetFrameRate(target);
                window.setVsync(target > 0 ? false : win.vsync);
            }
            const auto start = pacer.nextFrameStart(Clock::now());
            if (start > Clock::now()) std::this_thread::sleep_until(start);
        }
        if (options.dumpScene && exitCode != 2) std::cout << app::sceneLine(world) << std::endl;
        profile->flush();
        world.setProfile(nullptr);
    }
    return exitCode;
}
