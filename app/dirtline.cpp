// Dirtline: the game in a window.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "content/FlowScenes.h"
#include "platform/engine/Log.h"
#include "platform/engine/ProfileStore.h"
#include "platform/engine/World.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShowcaseScene.h"
#include "platform/render/Window.h"
#include "platform/ui/draw/UiRenderer.h"

namespace {

const char* kUsage =
    "Usage: dirtline [options]\n"
    "\n"
    "Starts Dirtline in a window.\n"
    "\n"
    "  --scene NAME        start in this scene (default: the menu, or \"Game\" while there is none)\n"
    "  --set KEY=VALUE     write a profile key before the start (an integer, a number or text)\n"
    "  --screenshot FILE   render, write the last frame as PNG to FILE and exit\n"
    "  --frames N          frames to run (default 1 with --screenshot); each frame is 1/60 s\n"
    "  --width W --height H  window size (default 1280 x 720)\n"
    "  --fullscreen        start in fullscreen (F11 toggles)\n"
    "  --no-vsync          do not wait for the display's refresh\n"
    "  --help              this text\n"
    "\n"
    "Scenes: \"RenderShowcase\" shows the renderer by itself.\n";

struct Options {
    std::string scene;
    std::vector<std::string> sets;
    std::string screenshot;
    long frames = -1;
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool help = false;
};

bool parse(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](long& out, long min) {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < min) {
                error = a + ": \"" + v + "\" is not a whole number of at least " + std::to_string(min);
                return false;
            }
            out = n;
            return true;
        };
        long n = 0;
        std::string s;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--set") {
            if (!value(s)) return false;
            if (s.find('=') == std::string::npos || s.front() == '=') {
                error = "--set: \"" + s + "\" is not KEY=VALUE";
                return false;
            }
            o.sets.push_back(s);
        } else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--frames") { if (!number(o.frames, 1)) return false; }
        else if (a == "--width") { if (!number(n, 64)) return false; o.width = int(n); }
        else if (a == "--height") { if (!number(n, 64)) return false; o.height = int(n); }
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--no-vsync") o.vsync = false;
        else {
            error = "unknown option " + a + " (see --help)";
            return false;
        }
    }
    return true;
}

void applySet(dl::ProfileStore& p, const std::string& kv) {
    std::string key = kv.substr(0, kv.find('=')), v = kv.substr(kv.find('=') + 1);
    char* end = nullptr;
    long i = std::strtol(v.c_str(), &end, 10);
    if (!v.empty() && !*end) return p.setInt(key, int(i));
    float f = std::strtof(v.c_str(), &end);
    if (!v.empty() && !*end) return p.setFloat(key, f);
    p.setString(key, v);
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!parse(argc, argv, opt, error)) {
        std::fprintf(stderr, "dirtline: %s\n", error.c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool scripted = !opt.screenshot.empty() || opt.frames > 0;
    if (!opt.screenshot.empty() && opt.frames < 0) opt.frames = 1;

    dl::WindowOptions wo;
    wo.width = opt.width;
    wo.height = opt.height;
    wo.fullscreen = opt.fullscreen;
    // Scripted runs go as fast as they can.
    wo.vsync = opt.vsync && !scripted;
    dl::Window window(wo);
    if (!window.isOpen()) {
        std::fprintf(stderr, "dirtline: cannot open the window: %s\n", window.error().c_str());
        return 1;
    }

    dl::World world;
    dl::registerShowcaseScene(world);
    dl::registerFlowScenes(world);
    for (auto& kv : opt.sets) applySet(world.profile(), kv);
    dl::installRenderer(world, window);
    dl::UiLayer ui(world, window);
    if (!ui.ok()) std::fprintf(stderr, "dirtline: the UI could not start; the game runs without it\n");

    std::string start = opt.scene;
    if (start.empty()) start = world.hasScene("Menu") ? "Menu" : world.hasScene("Game") ? "Game" : dl::kShowcaseScene;
    if (!world.loadSceneNow(start)) {
        std::fprintf(stderr, "dirtline: no scene named \"%s\"\n", start.c_str());
        return 2;
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int exitCode = 0;
    for (long frame = 1; !world.quitRequested(); ++frame) {
        window.pumpEvents(&world);
        float dt = 1.0f / 60.0f;
        if (!scripted) {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world.advanceFrame(dt);
        window.drawOverlays();
        if (scripted && frame >= opt.frames) {
            if (!opt.screenshot.empty() && !window.saveScreenshot(opt.screenshot)) exitCode = 1;
            break;
        }
        window.swap();
        // Frame-rate cap on top of vsync (which may be off or unsupported).
        int target = world.time().targetFrameRate;
        if (!scripted && target > 0) {
            auto frameEnd = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target));
            if (Clock::now() < frameEnd) std::this_thread::sleep_until(frameEnd);
        }
    }
    world.profile().flush();
    return exitCode;
}
