#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"

namespace dl {

namespace {
constexpr int kKeyPointer = 100;   // + key
constexpr int kPadPointer = 200;   // + pad button
constexpr int kAxisPointer = 300;  // + control held by a trigger or the stick
constexpr int kScriptPointer = 400;

Vec2 centreOf(const Widget::Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
}  // namespace

UiSystem& UiSystem::install(World& world) {
    if (auto* s = of(world)) return *s;
    auto* s = world.ownService(std::make_unique<UiSystem>(world));
    world.addSystem(s);
    return *s;
}

UiSystem* UiSystem::of(World& world) { return world.service<UiSystem>(); }

UiSystem::~UiSystem() = default;

void UiSystem::setScreenSize(Vec2 pixels) { screen_ = {std::max(1.0f, pixels.x), std::max(1.0f, pixels.y)}; }

void UiSystem::setBindings(ui::Bindings bindings) {
    bindings_ = std::move(bindings);
    boundNodes_.clear();
    for (const auto& c : bindings_.controls) boundNodes_.insert(c.nodes.begin(), c.nodes.end());
    steerHeld_.clear();
    padAxisHeld_.clear();
}

float UiSystem::scale(const Canvas& c) const {
    const Vec2 ref = c.referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) return 1;
    // Match height on wide screens, width on narrow ones: the whole reference area always fits.
    return std::min(screen_.x / ref.x, screen_.y / ref.y);
}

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
        std::erase_if(out, [](Canvas* c) { return c->node().parent() && c->node().parent()->getComponentInParent<Canvas>(); });
        canvasesVersion_ = world_.treeVersion();
    }
    // Sort orders may change without the tree: sorted every time, stable so equal sort orders keep
    // scene order (by insertion: a handful of canvases, and no buffer to allocate).
    auto& sorted = canvasesSorted_;
    sorted = canvasesInSceneOrder_;
    for (std::size_t i = 1; i < sorted.size(); ++i)
        for (std::size_t j = i; j > 0 && sorted[j]->sortOrder < sorted[j - 1]->sortOrder; --j) std::swap(sorted[j], sorted[j - 1]);
    return sorted;
}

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
    c.node().visit([&entry](const Node& n) {
        if (!n.activeSelf()) return false;
        for (auto& comp : n.components())
            if (auto* w = dynamic_cast<Widget*>(comp.get()); w && w->enabled()) entry.widgets.push_back(w);
        return true;
    });
    return entry.widgets;
}

std::vector<Widget*> UiSystem::widgetsOf(const Canvas& c) {
    std::vector<Widget*> out;
    c.node().visit([&](const Node& n) {
        if (!n.activeSelf()) return false;
        for (auto& comp : n.components())
            if (auto* w = dynamic_cast<Widget*>(comp.get()); w && w->enabled()) out.push_back(w);
        return true;
    });
    return out;
}

Widget* UiSystem::hitTest(Vec2 screen, const Canvas** canvasOut) const {
    const std::vector<Canvas*> list = canvases();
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
    const Widget* hit = hitTest(centreOf(w.rect(layoutSize(*c))) * scale(*c));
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
    for (Canvas* c : canvases()) c->layoutSize = layoutSize(*c);
    if (repressHeld_) repressHeldControls();
    Input& in = world_.input();
    in.pointerDown = in.pointerUp = false;
    look_ = {0, 0};
    while (!queue_.empty()) {
        Event e = std::move(queue_.front());
        queue_.pop_front();
        if (e.kind == Event::Kind::Down || e.kind == Event::Kind::Move || e.kind == Event::Kind::Up) {
            in.pointerPosition = e.pos;
            in.pointerDown |= e.kind == Event::Kind::Down;
            in.pointerUp |= e.kind == Event::Kind::Up;
        }
        handle(e);
    }
    const float perPixel = kLookPerPixel / std::min(screen_.x / 1920, screen_.y / 1080);
    in.setAxis("Mouse X", look_.x * perPixel);
    in.setAxis("Mouse Y", -look_.y * perPixel);
    int held = int(looking_.size());
    for (auto& [id, cap] : captures_)
        if (id < kKeyPointer) ++held;
    in.touchCount = held;
    in.pointerHeld = held > 0;
}

void UiSystem::sceneUnloaded(World&) {
    // The captured widgets died with the scene. A key or pad button still held on a control of the
    // table presses that control again in the next scene, once, at its first input stage: a
    // throttle held through a retry drives the new ride.
    repressHeld_ = !heldControls_.empty();
    captures_.clear();
    looking_.clear();
    steerHeld_.clear();
    keyJoystick_ = nullptr;
    padAxisHeld_.clear();
    focused_ = nullptr;
    focus_ = nullptr;
}

void UiSystem::handle(const Event& e) {
    using K = Event::Kind;
    switch (e.kind) {
    case K::Down: {
        if (captures_.count(e.id)) release(e.id, false);  // a lost pointer-up: let go first
        const Canvas* canvas = nullptr;
        Widget* w = hitTest(e.pos, &canvas);
        focusShown_ = false;
        if (pickFromOpenList(e.pos, w)) return;
        if (w && focusable(*w)) focus_ = w;
        auto* field = w ? dynamic_cast<InputField*>(w) : nullptr;
        if (focused_ && focused_.get() != field) focused_->focused = false;
        focused_ = field;
        if (field) field->focused = true;
        if (!w) {
            looking_[e.id] = e.pos;
            return;
        }
        PointerEvent pe;
        pe.pointerId = e.id;
        pe.position = toReference(*canvas, e.pos);
        captures_[e.id] = {&w->node(), w, pe.position};
        ui::pointerDown(w->node(), pe);
        break;
    }
    case K::Move: {
        if (auto l = looking_.find(e.id); l != looking_.end()) {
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
        captures_.erase(it);
        Node* n = cap.node.get();
        Widget* w = cap.widget.get();
        if (!n || !w) return;
        PointerEvent pe;
        pe.pointerId = e.id;
        pe.position = cap.last;
        if (Canvas* canvas = canvasOf(*w)) {
            pe.position = toReference(*canvas, e.pos);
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
        std::vector<int> controls;
        for (int i = 0; i < int(bindings_.controls.size()); ++i) {
            const auto& c = bindings_.controls[i];
            const bool bound = key ? std::count(c.keys.begin(), c.keys.end(), ui::Key(e.code)) > 0
                                   : std::count(c.padButtons.begin(), c.padButtons.end(), ui::PadButton(e.code)) > 0;
            if (bound) controls.push_back(i);
        }
        const auto nav = key ? ui::navCommand(bindings_.navigation, ui::Key(e.code))
                             : ui::navCommand(bindings_.navigation, ui::PadButton(e.code));
        deviceButton(e.kind == K::KeyDown || e.kind == K::PadDown, (key ? kKeyPointer : kPadPointer) + e.code,
                     controls, nav);
        break;
    }
    case K::PadAxis: {
        // Hysteresis keeps a stick resting near the threshold from chattering.
        const float v = e.value;
        const auto axis = ui::PadAxis(e.code);
        if (axis == ui::PadAxis::LeftX) {
            padSteer_ = std::abs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
            if (!stickNodeShown()) {
                // Centring always gets through, as a lifted finger would.
                Joystick* j = padSteer_ == 0 ? world_.findObjectOfType<Joystick>() : reachableJoystick();
                if (j && !j->held()) j->setValue({padSteer_, 0});
                return;
            }
            for (int i = 0; i < int(bindings_.controls.size()); ++i) {
                const int dir = bindings_.controls[i].stick;
                if (dir == 0) continue;
                const float threshold = padAxisHeld_.count(i) ? 0.3f : 0.5f;
                holdFromAxis(i, v * float(dir) > threshold);
            }
        } else {
            for (int i = 0; i < int(bindings_.controls.size()); ++i)
                if (bindings_.controls[i].trigger == axis)
                    holdFromAxis(i, v > (padAxisHeld_.count(i) ? 0.2f : 0.35f));
        }
        break;
    }
    case K::Text:
        if (focused_ && focused_->interactable) focused_->setText(focused_->text + e.text);
        break;
    case K::Back:
        if (focused_ && !focused_->text.empty()) {
            std::string t = focused_->text;
            // Drop one UTF-8 character, not one byte.
            std::size_t cut = t.size() - 1;
            while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
            t.resize(cut);
            focused_->setText(t);
        }
        break;
    case K::Submit:
        if (focused_) {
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
        if (hit != d) d->expanded = false;
    }
    return false;
}

Node* UiSystem::target(int control) const {
    for (const auto& name : bindings_.controls[control].nodes) {
        Node* n = world_.find(name);
        if (!n || !n->activeInHierarchy()) continue;
        if (auto* w = n->getComponent<Widget>(); w && reachable(*w)) return n;
    }
    return nullptr;
}

bool UiSystem::stickNodeShown() const {
    for (const auto& c : bindings_.controls) {
        if (c.stick == 0) continue;
        for (const auto& name : c.nodes)
            if (Node* n = world_.find(name); n && n->activeInHierarchy() && n->getComponent<Widget>()) return true;
    }
    return false;
}

Joystick* UiSystem::reachableJoystick() const {
    Joystick* j = world_.findObjectOfType<Joystick>();
    return j && reachable(*j) ? j : nullptr;
}

void UiSystem::holdFromAxis(int control, bool on) {
    if (on == bool(padAxisHeld_.count(control))) return;
    if (on) {
        padAxisHeld_.insert(control);
        controlDown(kAxisPointer + control, control);
    } else {
        padAxisHeld_.erase(control);
        controlUp(kAxisPointer + control, control);
    }
}

bool UiSystem::navigateOpenList(ui::NavCommand nav) {
    using ui::NavCommand;
    for (Dropdown* d : world_.findObjectsOfType<Dropdown>()) {
        if (!d->expanded || !d->isActiveAndEnabled()) continue;
        const int last = std::max(0, int(d->options.size()) - 1);
        switch (nav) {
        case NavCommand::Up: d->highlighted = std::clamp(d->highlighted - 1, 0, last); break;
        case NavCommand::Down: d->highlighted = std::clamp(d->highlighted + 1, 0, last); break;
        case NavCommand::Activate: d->choose(d->highlighted); break;
        case NavCommand::Back: d->close(); break;
        default: break;
        }
        focus_ = d;
        focusShown_ = true;
        return true;
    }
    return false;
}

void UiSystem::focusField(InputField* field) {
    refocused_ = true;
    if (focused_ && focused_.get() != field) focused_->focused = false;
    focused_ = field;
    if (field) field->focused = true;
}

void UiSystem::setFocus(Widget* w) {
    focus_ = w;
    focusShown_ = w != nullptr;
}

bool UiSystem::focusable(const Widget& w) {
    if (!w.interactable || !w.raycastTarget) return false;
    return dynamic_cast<const Button*>(&w) || dynamic_cast<const Toggle*>(&w) || dynamic_cast<const Slider*>(&w) ||
           dynamic_cast<const Dropdown*>(&w) || dynamic_cast<const InputField*>(&w);
}

std::vector<Widget*> UiSystem::focusCandidates() const {
    std::vector<Widget*> out;
    for (Canvas* c : canvases())
        for (Widget* w : widgetsOf(*c))
            if (focusable(*w) && !boundNodes_.count(w->node().name()) && reachable(*w)) out.push_back(w);
    return out;
}

bool UiSystem::navigate(ui::NavCommand nav, int pointerId) {
    using ui::NavCommand;
    const auto candidates = focusCandidates();
    if (candidates.empty()) return false;
    Widget* f = focus_.get();
    const bool onCandidate = f && std::find(candidates.begin(), candidates.end(), f) != candidates.end();
    const auto centre = [&](const Widget& w) {
        const Canvas* c = canvasOf(w);
        return c ? centreOf(w.rect(layoutSize(*c))) * scale(*c) : Vec2{0, 0};
    };
    if (nav == NavCommand::Back) {
        if (!focusShown_ || !onCandidate) return false;
        focusShown_ = false;
        return true;
    }
    if (!onCandidate) {
        // The first key shows where the focus starts: the top left item.
        Widget* first = candidates.front();
        for (Widget* w : candidates) {
            const Vec2 a = centre(*w), b = centre(*first);
            if (a.y < b.y - 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x)) first = w;
        }
        setFocus(first);
        return true;
    }
    focusShown_ = true;
    if (nav == NavCommand::Activate) {
        if (auto* field = dynamic_cast<InputField*>(f)) {
            if (focused_ && focused_.get() != field) focused_->focused = false;
            focused_ = field;
            field->focused = true;
        } else if (!dynamic_cast<Slider*>(f)) {
            pressWidget(pointerId, *f);
        }
        return true;
    }
    const Vec2 dir = nav == NavCommand::Up     ? Vec2{0, -1}
                     : nav == NavCommand::Down ? Vec2{0, 1}
                     : nav == NavCommand::Left ? Vec2{-1, 0}
                                               : Vec2{1, 0};
    if (auto* s = dynamic_cast<Slider*>(f); s && dir.y == 0) {
        s->stepBy(int(dir.x));
        return true;
    }
    // The nearest widget that way, a sideways step counting double.
    const Vec2 from = centre(*f);
    Widget* best = nullptr;
    float bestScore = 0;
    for (Widget* w : candidates) {
        if (w == f) continue;
        const Vec2 v = centre(*w) - from;
        const float along = v.x * dir.x + v.y * dir.y;
        if (along < 1) continue;
        const float score = along + 2 * std::abs(v.x * dir.y - v.y * dir.x);
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    if (best) focus_ = best;
    return true;
}

void UiSystem::pressWidget(int pointerId, Widget& w) {
    if (captures_.count(pointerId)) return;  // key repeat
    PointerEvent pe;
    pe.pointerId = pointerId;
    Canvas* canvas = canvasOf(w);
    pe.position = centreOf(w.rect(canvas ? canvas->layoutSize : Vec2{1920, 1080}));
    captures_[pointerId] = {&w.node(), &w, pe.position};
    ui::pointerDown(w.node(), pe);
}

void UiSystem::tap(Widget& w) {
    pressWidget(kScriptPointer, w);
    release(kScriptPointer);
}

bool UiSystem::select(Dropdown& d, int index) {
    if (!reachable(d) || !d.interactable) return false;
    if (!d.expanded) tap(d);
    d.choose(index);
    return true;
}

bool UiSystem::slide(Slider& s, float value) {
    if (!reachable(s) || !s.interactable) return false;
    s.setValue(value);
    return true;
}

bool UiSystem::toggle(Toggle& t) {
    if (!reachable(t) || !t.interactable) return false;
    tap(t);
    return true;
}

bool UiSystem::type(InputField& f, const std::string& text) {
    if (!reachable(f) || !f.interactable) return false;
    tap(f);
    if (focused_ && focused_.get() != &f) focused_->focused = false;
    f.focused = true;
    f.setText(text);
    f.submit();
    f.focused = false;
    focused_ = nullptr;
    return true;
}

bool UiSystem::controlDown(int pointerId, int control) {
    const ui::ControlBinding& c = bindings_.controls[control];
    if (captures_.count(pointerId)) return true;  // key repeat
    if (c.stick != 0 && !stickNodeShown()) {
        // Joystick mode: the steering buttons are hidden, the keys move the stick.
        Joystick* j = reachableJoystick();
        if (!j) return false;
        keyJoystick_ = j;
        steerHeld_.insert(control);
        steerFromKeys();
        return true;
    }
    return press(pointerId, control);
}

void UiSystem::controlUp(int pointerId, int control) {
    if (steerHeld_.erase(control)) steerFromKeys();
    release(pointerId);
}

void UiSystem::steerFromKeys() {
    Joystick* j = keyJoystick_.get();
    if (!j || !j->isActiveAndEnabled()) {
        j = world_.findObjectOfType<Joystick>();
        keyJoystick_ = j;
    }
    if (!j || j->held()) return;  // a finger on the stick wins
    float x = 0;
    for (int held : steerHeld_) x += float(bindings_.controls[held].stick);
    j->setValue({std::clamp(x, -1.0f, 1.0f), 0});
}

bool UiSystem::press(int pointerId, int control) {
    Node* n = target(control);
    if (!n) return false;
    pressWidget(pointerId, *n->getComponent<Widget>());
    return true;
}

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
