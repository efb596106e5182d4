/*
 * Owns the SDL window, its GL context and an off-screen frame buffer in which the picture is
 * composed. Drawing goes through bindFrameBuffer, drawOverlays adds the overlays on top, and swap
 * copies the result to the window and presents it. The buffer follows the window's size in pixels:
 * ensureFrameBuffer is called wherever the buffer is about to be used and rebuilds it only when
 * that size has changed. All GL work here expects this window's context to be current.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

// Expects tightly packed RGBA rows, top row first. The size check guards the read below: 1920 x
// 1080 needs 8,294,400 bytes. A longer buffer is accepted and its tail ignored.
bool writePng(const std::string& path, const PixelImage& image) {
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < std::size_t(image.width) * image.height * 4) {
        log::error("Screenshot " + path + ": no pixels to write");
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), image.width * 4, nullptr)) {
        log::error("Screenshot " + path + ": " + png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

// Failure is reported through error_, not by an exception, so the destructor still runs
// afterwards. Each failing path therefore sets the handles it has destroyed back to null, or they
// would be freed twice.
Window::Window(const WindowOptions& options) : fullscreen_(options.fullscreen), vsync_(options.vsync) {
    // Something else may have started SDL video already; only a start made here is undone in the
    // destructor.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error_ = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        ownsSdlVideo_ = true;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The frame is composed off-screen and blitted, so the window itself needs no depth or samples.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (!window_) {
        error_ = std::string("window: ") + SDL_GetError();
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // The version can only be asked once a context is current. epoxy reports it as major * 10 +
    // minor, so 3.3 is 33.
    if (epoxy_gl_version() < 33) {
        error_ = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                 std::to_string(epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        return;
    }
    setVsync(vsync_);
    GLint samples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples_ = samples;
    log::info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    ensureFrameBuffer();
}

// The order matters: the frame buffer's objects need the context current to be deleted, the
// context goes before its window, and SDL video goes last.
Window::~Window() {
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        releaseFrameBuffer();
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    if (ownsSdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Ids come from the counter shared with overlays, so no listener and overlay have the same one.
// Listeners are asked in the order they were added, and the first to return true keeps the event
// from the later ones.
int Window::addEventListener(EventListener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void Window::removeEventListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Overlays are drawn in the order they were added, so later ones cover earlier ones.
int Window::addOverlay(std::function<void()> draw) {
    overlays_.push_back({nextId_, std::move(draw)});
    return nextId_++;
}

void Window::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

// Drains the whole SDL queue. A consumed event stops only the F11 shortcut here; world may be
// null, and then a request to quit has no effect beyond the listeners.
void Window::pumpEvents(World* world) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        bool consumed = false;
        // A copy: a listener may add or remove listeners while it runs.
        auto listeners = listeners_;
        // As the loop walks the copy, a listener removed during this event may still be called for
        // it, and one added now first hears the next event.
        for (auto& l : listeners) {
            if (l.fn && l.fn(e)) {
                consumed = true;
                break;
            }
        }
        // Quitting and resizing are never the listeners' to swallow.
        if (e.type == SDL_QUIT) {
            if (world) world->quit();
        } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE && world) world->quit();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ensureFrameBuffer();
        } else if (!consumed && e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
            toggleFullscreen();
        }
    }
}

// fullscreen_ changes only once SDL has accepted the switch, so after a failure it still tells the
// window's real state.
void Window::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning(std::string("Fullscreen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    ensureFrameBuffer();
}

// The wish is stored even without a context. vsync_ holds what was asked for, not what the driver
// granted.
void Window::setVsync(bool on) {
    vsync_ = on;
    if (!context_) return;
    // Adaptive sync first where the driver has it; plain vsync otherwise.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

Window::Size Window::size() const {
    Size s;
    if (window_) SDL_GetWindowSize(window_, &s.width, &s.height);
    return s;
}

// Pixels, where size() gives window units. On a high-DPI display the two differ: a 1280 x 720
// window at scale 2 has 2560 x 1440 pixels to draw.
Window::Size Window::drawableSize() const {
    Size s;
    if (window_) SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

void Window::ensureFrameBuffer() {
    if (!context_) return;
    Size d = drawableSize();
    // The size can be zero, for instance when there is nothing to show, and a zero-sized
    // attachment would make the frame buffer incomplete.
    d.width = std::max(1, d.width);
    d.height = std::max(1, d.height);
    // Cheap when nothing changed, and then it leaves the GL bindings alone. Otherwise the old
    // picture is lost and the new frame buffer is left bound.
    if (frameFbo_ && d.width == frameW_ && d.height == frameH_) return;
    releaseFrameBuffer();
    frameW_ = d.width;
    frameH_ = d.height;
    glGenTextures(1, &frameColor_);
    glBindTexture(GL_TEXTURE_2D, frameColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, frameW_, frameH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture doesn't have; without this
    // it couldn't be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &frameDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, frameDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, frameW_, frameH_);
    glGenFramebuffers(1, &frameFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        log::error("Window: the frame buffer is incomplete");
    // New storage has undefined contents, so it starts as opaque black.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Window::releaseFrameBuffer() {
    if (frameFbo_) glDeleteFramebuffers(1, &frameFbo_);
    if (frameColor_) glDeleteTextures(1, &frameColor_);
    if (frameDepth_) glDeleteRenderbuffers(1, &frameDepth_);
    // A zero frameFbo_ is what makes ensureFrameBuffer build anew even at an unchanged size.
    frameFbo_ = frameColor_ = frameDepth_ = 0;
}

void Window::bindFrameBuffer() {
    ensureFrameBuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
    glViewport(0, 0, frameW_, frameH_);
}

void Window::drawOverlays() {
    if (!isOpen()) return;
    // A copy, as an overlay may add or remove overlays; kept, so the copy allocates nothing.
    drawing_ = overlays_;
    for (auto& o : drawing_) {
        // Bound again for each overlay, as the one before may have left another frame buffer or
        // viewport set.
        bindFrameBuffer();
        if (o.fn) o.fn();
    }
    // Lets go of the copied functions and whatever they captured, but keeps the vector's capacity
    // for the next frame.
    drawing_.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

// Without an open window the image comes back empty, which writePng refuses.
PixelImage Window::readPixels() {
    PixelImage img;
    if (!isOpen()) return img;
    ensureFrameBuffer();
    img.width = frameW_;
    img.height = frameH_;
    img.rgba.resize(std::size_t(frameW_) * frameH_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frameW_, frameH_, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL's rows run bottom-up; images run top-down.
    const std::size_t row = std::size_t(frameW_) * 4;
    std::vector<unsigned char> tmp(row);
    // Swaps rows from the outside in. With an odd height the middle row stays put: of 5 rows, 0
    // and 4 swap, 1 and 3 swap, and 2 is already in place.
    for (int y = 0; y < frameH_ / 2; ++y) {
        unsigned char* a = &img.rgba[y * row];
        unsigned char* b = &img.rgba[(frameH_ - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Blending can leave any alpha in the buffer, and a PNG would show it as transparency, so
    // every fourth byte is made opaque.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool Window::saveScreenshot(const std::string& path) {
    if (!isOpen()) {
        log::error("Screenshot " + path + ": no window");
        return false;
    }
    if (!writePng(path, readPixels())) return false;
    log::info("Screenshot written to " + path);
    return true;
}

void Window::swap() {
    if (!isOpen()) return;
    // Brings the buffer to the drawable's size first, so the blit below copies pixel for pixel.
    ensureFrameBuffer();
    Size d = drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameW_, frameH_, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window_);
    // Binds the off-screen buffer again, so that later drawing doesn't land in the window's own
    // buffer.
    glBindFramebuffer(GL_FRAMEBUFFER, frameFbo_);
}

}  // namespace dl
