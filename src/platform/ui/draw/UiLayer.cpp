// Kept apart from the drawing code: the window's header and the widgets' share type names.
#include "platform/render/Window.h"
#include "platform/ui/draw/UiRenderer.h"

namespace dl {

UiLayer::UiLayer(World& world, Window& window) : window_(window) {
    if (!window.isOpen()) return;
    renderer_ = std::make_unique<UiRenderer>(world, window.sdlWindow(), window.glContext());
    if (!renderer_->ok()) return;
    listener_ = window.addEventListener([r = renderer_.get()](const SDL_Event& e) { return r->handleEvent(e); });
    overlay_ = window.addOverlay([r = renderer_.get()] { r->draw(); });
}

UiLayer::~UiLayer() {
    if (listener_) window_.removeEventListener(listener_);
    if (overlay_) window_.removeOverlay(overlay_);
}

}  // namespace dl
