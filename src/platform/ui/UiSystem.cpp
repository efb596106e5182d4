/*
 * Queues input as it arrives and, once a frame, hands each event to the widget, control or text
 * field it belongs to. A pointer that goes down on a widget captures it, and later moves and the
 * release go to that widget wherever the pointer is; one that hits nothing turns the view instead.
 * Keys and pad buttons get pointer ids of their own and share the capture map, so a widget they
 * press sees the same down and up as from a finger. Hit testing rests on the canvas and widget
 * lists, which are rebuilt when the world's tree version changes.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"

namespace dl {

UiSystem& UiSystem::install(World& world) {
    if (auto* s = of(world)) return *s;
    auto* s = world.ownService(std::make_unique<UiSystem>(world));
    world.addSystem(s);
    return *s;
}

UiSystem* UiSystem::of(World& world) { return world.service<UiSystem>(); }

UiSystem::UiSystem(World& world)
    : world_(world), controls_(world, *this), navigation_(world, *this, controls_), scripts_(*this) {}

UiSystem::~UiSystem() = default;

// The table is kept as the defaults as well; changeBindings replaces just the one in use.
void UiSystem::setBindings(ui::Bindings bindings) {
    defaults_ = bindings;
    changeBindings(std::move(bindings));
}

void UiSystem::changeBindings(ui::Bindings bindings) {
    controls_.setBindings(std::move(bindings));
    ++bindingsVersion_;
}

// At least one pixel each way: a zero size would make scale() zero, and layoutSize() and
// toReference() divide by it.
void UiSystem::setScreenSize(Vec2 pixels) { screen_ = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)}; }

float UiSystem::scale(const Canvas& c) const {
    const Vec2 ref = c.upright(screen_) ? c.portraitReference : c.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    // Match height on wide screens, width on narrow ones: the whole reference area always fits.
    return std::min(screen_.x / ref.x, screen_.y / ref.y);
}

// With a 1920×1080 reference, a 2400×1080 screen has scale min(1.25, 1) = 1 and a layout of
// 2400×1080; a 1280×960 screen has scale 2/3 and a layout of 1920×1440.
Vec2 UiSystem::layoutSize(const Canvas& c) const { return screen_ / scale(c); }

Vec2 UiSystem::toReference(const Canvas& c, Vec2 screen) const { return screen / scale(c); }

Canvas* UiSystem::canvasOf(const Widget& w) { return w.node().getComponentInParent<Canvas>(); }

const std::vector<Canvas*>& UiSystem::canvases() const {
    if (canvasesVersion_ != world_.treeVersion()) {
        auto& out = canvasesInSceneOrder_;
        out.clear();
        for (Canvas* c : world_.objectsOfType<Canvas>())
            if (c->isActiveAndEnabled()) out.push_back(c);
        // Nested canvases draw with their root.
        std::erase_if(
            out, [](Canvas* c) { return c->node().parent() && c->node().parent()->getComponentInParent<Canvas>(); });
        canvasesVersion_ = world_.treeVersion();
    }
    // Sort orders may change without the tree: sorted every time, stable so equal sort orders keep
    // scene order (by insertion: a handful of canvases, and no buffer to allocate).
    auto& sorted = canvasesSorted_;
    sorted = canvasesInSceneOrder_;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted[j]->sortOrder < sorted[j - 1]->sortOrder; --j)
            std::swap(sorted[j], sorted[j - 1]);
    return sorted;
}

// Lists are made per canvas on first request. A new tree version resets the count in use but keeps
// the entries, so their vectors' memory is used again.
const std::vector<Widget*>& UiSystem::widgetsIn(const Canvas& c) const {
    if (widgetsVersion_ != world_.treeVersion()) {
        widgetsUsed_ = 0;
        widgetsVersion_ = world_.treeVersion();
    }
    for (std::size_t i = 0; i < widgetsUsed_; ++i)
        if (widgets_[i].canvas == &c) return widgets_[i].widgets;
    if (widgetsUsed_ == widgets_.size()) widgets_.push_back({});
    CanvasWidgets& entry = widgets_[widgetsUsed_++];
    entry.canvas = &c;
    entry.widgets.clear();
    // The World's list is in hierarchy order already: the canvas's share of it is its drawing order.
    for (Widget* w : world_.objectsOfType<Widget>()) {
        if (!w->enabled()) continue;
        // The walk does not stop at a nested canvas, so widgets below one are listed with the root
        // that canvases() returns.
        for (const Node* n = &w->node(); n; n = n->parent())
            if (n == &c.node()) {
                entry.widgets.push_back(w);
                break;
            }
    }
    return entry.widgets;
}

Widget* UiSystem::hitTest(Vec2 screen, const Canvas** canvasOut) const {
    // A copy, since canvases() refills the same vector on every call.
    const std::vector<Canvas*> list = canvases();
    // Both loops run backwards through drawing order, so the first match is the topmost. On a miss
    // canvasOut is left as it was.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Canvas* c = *it;
        c->layoutSize = layoutSize(*c);
        const Vec2 p = toReference(*c, screen);
        const std::vector<Widget*>& widgets = widgetsIn(*c);
        for (auto w = widgets.rbegin(); w != widgets.rend(); ++w) {
            if (!(*w)->raycastTarget || !(*w)->isActiveAndEnabled()) continue;
            if ((*w)->rect(c->layoutSize).contains(p)) {
                if (canvasOut) *canvasOut = c;
                return *w;
            }
        }
    }
    return nullptr;
}

bool UiSystem::reachable(const Widget& w) const {
    if (!w.isActiveAndEnabled()) return false;
    Canvas* c = canvasOf(w);
    if (!c || !c->isActiveAndEnabled()) return false;
    const Widget* hit = hitTest(w.rect(layoutSize(*c)).centre() * scale(*c));
    // Nodes are compared, not widgets: another widget of the same node on top still counts as
    // reaching this one.
    return hit && &hit->node() == &w.node();
}

Widget* UiSystem::captured(int id) const {
    auto it = captures_.find(id);
    return it == captures_.end() ? nullptr : it->second.widget.get();
}

// ------------------------------------------------------------------ event queue

void UiSystem::push(Event::Kind kind, int id, Vec2 pos, int code, float value, std::string text) {
    Event e;
    e.kind = kind;
    e.id = id;
    e.pos = pos;
    e.code = code;
    e.value = value;
    e.text = std::move(text);
    queue_.push_back(std::move(e));
}

using Kind = UiSystem::Event::Kind;
void UiSystem::pointerDown(int id, Vec2 s) { push(Kind::Down, id, s); }
void UiSystem::pointerMove(int id, Vec2 s) { push(Kind::Move, id, s); }
void UiSystem::pointerUp(int id, Vec2 s) { push(Kind::Up, id, s); }
void UiSystem::keyDown(ui::Key k) { push(Kind::KeyDown, 0, {}, int(k)); }
void UiSystem::keyUp(ui::Key k) { push(Kind::KeyUp, 0, {}, int(k)); }
void UiSystem::padButtonDown(ui::PadButton b) { push(Kind::PadDown, 0, {}, int(b)); }
void UiSystem::padButtonUp(ui::PadButton b) { push(Kind::PadUp, 0, {}, int(b)); }
void UiSystem::padAxis(ui::PadAxis a, float v) { push(Kind::PadAxis, 0, {}, int(a), v); }
void UiSystem::textInput(const std::string& t) { push(Kind::Text, 0, {}, 0, 0, t); }
void UiSystem::backspace() { push(Kind::Back); }
void UiSystem::submitText() { push(Kind::Submit); }

void UiSystem::deliver() {
    // Sizes come first, because pressWidget reads the stored layoutSize, which would be stale
    // after a resize.
    for (Canvas* c : canvases()) c->layoutSize = layoutSize(*c);
    controls_.repressHeld();
    Input& in = world_.input();
    // These flags last one delivery. They are then gathered with |=, so a press and release within
    // one frame both show.
    in.pointerDown = in.pointerUp = false;
    look_ = {0, 0};
    while (!queue_.empty()) {
        // Taken off the queue before handling; an event pushed by a handler is still delivered in
        // this loop.
        Event e = std::move(queue_.front());
        queue_.pop_front();
        if (e.kind == Event::Kind::Down || e.kind == Event::Kind::Move || e.kind == Event::Kind::Up) {
            in.pointerPosition = e.pos;
            in.pointerDown |= e.kind == Event::Kind::Down;
            in.pointerUp |= e.kind == Event::Kind::Up;
        }
        handle(e);
    }
    // At 2560×1440 the divisor is 4/3, so a drag of 40 screen pixels is 30 reference pixels and
    // gives 3.0 on the axis.
    const float perPixel = kLookPerPixel / std::min(screen_.x / 1920, screen_.y / 1080);
    in.setAxis("Mouse X", look_.x * perPixel);
    // Screen y grows downwards while the axis is positive upwards.
    in.setAxis("Mouse Y", -look_.y * perPixel);
    int held = int(looking_.size());
    // Captures with ids from kKeyPointer up are left out, so a widget held by a key does not count
    // as a touch.
    for (auto& [id, cap] : captures_)
        if (id < ui::kKeyPointer) ++held;
    in.touchCount = held;
    in.pointerHeld = held > 0;
}

// No pointerUp is sent for the captures dropped here.
void UiSystem::sceneUnloaded(World&) {
    // The captured widgets died with the scene; a key or pad button still held presses its
    // control again in the next one (DeviceControls).
    captures_.clear();
    looking_.clear();
    controls_.sceneUnloaded();
    // A taker still waiting would swallow the first button pressed in the next scene.
    taker_ = nullptr;
    focused_ = nullptr;
    navigation_.sceneUnloaded();
}

void UiSystem::handle(const Event& e) {
    using K = Event::Kind;
    switch (e.kind) {
        case K::Down: {
            if (captures_.count(e.id)) release(e.id, false);  // a lost pointer-up: let go first
            const Canvas* canvas = nullptr;
            Widget* w = hitTest(e.pos, &canvas);
            navigation_.hide();
            // A pick uses up the touch: the pointer is neither captured nor looking, so its later
            // move and up do nothing.
            if (pickFromOpenList(e.pos, w)) return;
            navigation_.touched(w);
            // A touch on anything but an input field, empty space included, takes the typing focus
            // away.
            setTypingFocus(w && w->kind() == Widget::Kind::InputField ? static_cast<InputField*>(w) : nullptr);
            if (!w) {
                looking_[e.id] = e.pos;
                return;
            }
            PointerEvent pe;
            pe.pointerId = e.id;
            pe.position = toReference(*canvas, e.pos);
            // Recorded before the widget is told, so a handler that asks captured() already finds
            // it.
            captures_[e.id] = {&w->node(), w, pe.position};
            ui::pointerDown(w->node(), pe);
            break;
        }
        case K::Move: {
            if (auto l = looking_.find(e.id); l != looking_.end()) {
                // Summed in screen pixels over all events of the frame; deliver() converts the
                // total.
                look_ += e.pos - l->second;
                l->second = e.pos;
                return;
            }
            auto it = captures_.find(e.id);
            if (it == captures_.end()) return;
            Widget* w = it->second.widget.get();
            Canvas* canvas = w ? canvasOf(*w) : nullptr;
            if (!w || !canvas) {
                captures_.erase(it);
                return;
            }
            PointerEvent pe;
            pe.pointerId = e.id;
            pe.position = toReference(*canvas, e.pos);
            pe.delta = pe.position - it->second.last;
            it->second.last = pe.position;
            ui::drag(w->node(), pe);
            break;
        }
        case K::Up: {
            looking_.erase(e.id);
            auto it = captures_.find(e.id);
            if (it == captures_.end()) return;
            Capture cap = it->second;
            // Erased before the callback, which may change captures_ itself; the copy keeps what
            // is needed.
            captures_.erase(it);
            Node* n = cap.node.get();
            Widget* w = cap.widget.get();
            if (!n || !w) return;
            PointerEvent pe;
            pe.pointerId = e.id;
            pe.position = cap.last;
            if (Canvas* canvas = canvasOf(*w)) {
                pe.position = toReference(*canvas, e.pos);
                // Inside means the same widget is still the topmost under the pointer, so one
                // covered meanwhile gets a release outside.
                pe.releasedInside = hitTest(e.pos) == w;
            }
            ui::pointerUp(*n, pe);
            break;
        }
        case K::KeyDown:
        case K::KeyUp:
        case K::PadDown:
        case K::PadUp: {
            const bool key = e.kind == K::KeyDown || e.kind == K::KeyUp;
            deviceButton(key, e.kind == K::KeyDown || e.kind == K::PadDown, e.code);
            break;
        }
        case K::PadAxis: controls_.padAxis(ui::PadAxis(e.code), e.value); break;
        case K::Text:
            if (focused_ && focused_->interactable) focused_->setText(focused_->text + e.text);
            break;
        case K::Back:
            if (focused_ && !focused_->text.empty()) {
                std::string t = focused_->text;
                // Drop one UTF-8 character, not one byte.
                std::size_t cut = t.size() - 1;
                while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
                // For "aé", bytes 61 C3 A9, cut steps from 2 back to 1, past the continuation byte
                // A9, and "a" remains.
                t.resize(cut);
                focused_->setText(t);
            }
            break;
        case K::Submit:
            if (focused_) {
                // A separate Ref, because submit() may move the focus or destroy the field; it is
                // tested again afterwards.
                Ref<InputField> field = focused_;
                refocused_ = false;
                field->submit();
                // A field whose submit asked for the focus back (a chat line sent) keeps it.
                if (field && !(refocused_ && focused_ == field)) {
                    field->focused = false;
                    if (focused_ == field) focused_ = nullptr;
                }
            }
            break;
    }
}

bool UiSystem::pickFromOpenList(Vec2 screen, Widget* hit) {
    // An open list lies over everything; any touch outside it closes it.
    for (Dropdown* d : world_.findObjectsOfType<Dropdown>()) {
        if (!d->expanded || !d->isActiveAndEnabled()) continue;
        Canvas* c = canvasOf(*d);
        if (!c) continue;
        const Vec2 p = toReference(*c, screen);
        for (int i = 0; i < int(d->options.size()); ++i)
            if (d->optionRect(i).contains(p)) {
                d->choose(i);
                return true;
            }
        // A touch on the dropdown itself leaves the list open here, and the press then goes on to
        // that widget.
        if (hit != d) d->expanded = false;
    }
    return false;
}

void UiSystem::focusField(InputField* field) {
    // Tells the Submit case that the focus was asked for during submit(), even if for the field
    // that had it already.
    refocused_ = true;
    setTypingFocus(field);
}

void UiSystem::setTypingFocus(InputField* field) {
    // Clears the old field's flag first, so the flag moves along with focused_.
    if (focused_ && focused_.get() != field) focused_->focused = false;
    focused_ = field;
    if (field) field->focused = true;
}

void UiSystem::deviceButton(bool key, bool down, int code) {
    // Each button has its own id, so several can hold different widgets at once.
    const int pointerId = (key ? ui::kKeyPointer : ui::kPadPointer) + code;
    // Releases are handled before the taker is looked at, so a button held from earlier is let go
    // even while one waits.
    if (!down) {
        controls_.buttonUp(pointerId, key, code);
        release(pointerId);  // a widget the focus pressed
        return;
    }
    if (taker_) {
        // Moved out first: the taker may ask for the next button again.
        ButtonTaker take = std::move(taker_);
        taker_ = nullptr;
        if (key) take(ui::Key(code), std::nullopt);
        else take(std::nullopt, ui::PadButton(code));
        return;
    }
    // An open list lies over everything and takes the menu keys first; the table's controls come
    // before the focus, and the help toggle only when neither used the button.
    const ui::NavCommand nav = controls_.navCommand(key, code);
    if (nav != ui::NavCommand::None && navigation_.navigateOpenList(nav)) return;
    const DeviceControls::Pressed pressed = controls_.buttonDown(pointerId, key, code);
    if (pressed.acted) return;
    if (nav != ui::NavCommand::None && navigation_.navigate(nav, pointerId)) return;
    if (pressed.help) helpVisible_ = !helpVisible_;
}

void UiSystem::pressWidget(int pointerId, Widget& w) {
    if (captures_.count(pointerId)) return;  // key repeat
    PointerEvent pe;
    pe.pointerId = pointerId;
    Canvas* canvas = canvasOf(w);
    // The press lands on the widget's centre, in reference pixels; without a canvas a 1920×1080
    // layout is assumed.
    pe.position = w.rect(canvas ? canvas->layoutSize : Vec2{1920, 1080}).centre();
    captures_[pointerId] = {&w.node(), &w, pe.position};
    ui::pointerDown(w.node(), pe);
}

// Ends a capture at its last known position. `inside` is false when a pointer goes down again
// without an up, so the widget is let go without a click.
void UiSystem::release(int pointerId, bool inside) {
    auto it = captures_.find(pointerId);
    if (it == captures_.end()) return;
    Capture cap = it->second;
    captures_.erase(it);
    Node* n = cap.node.get();
    if (!n) return;
    // A key or pad press ends where it began: a click, as a tap would be.
    PointerEvent pe;
    pe.pointerId = pointerId;
    pe.releasedInside = inside;
    pe.position = cap.last;
    ui::pointerUp(*n, pe);
}

}  // namespace dl
