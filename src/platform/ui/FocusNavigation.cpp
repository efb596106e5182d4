/*
 * Moves the key and pad focus between widgets and uses the focused one. navigate gathers the
 * candidates afresh for each command, so a widget that has since been hidden or covered loses its
 * place, while navigateOpenList sends commands to an expanded dropdown instead. The focus and the
 * visibility of its ring are kept apart: hiding the ring leaves the focus where it was, and the
 * next arrow goes on from there.
 */
#include "platform/ui/FocusNavigation.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/ui/DeviceControls.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Dropdown.h"
#include "platform/ui/widgets/InputField.h"
#include "platform/ui/widgets/Slider.h"

namespace dl {

void FocusNavigation::setFocus(Widget* w) {
    focus_ = w;
    shown_ = w != nullptr;
}

// The ring is left as it is, and a touch on something that cannot take the focus keeps the old
// one.
void FocusNavigation::touched(Widget* w) {
    if (w && focusable(*w)) focus_ = w;
}

bool FocusNavigation::focusable(const Widget& w) {
    if (!w.interactable || !w.raycastTarget) return false;
    switch (w.kind()) {
        case Widget::Kind::Button:
        case Widget::Kind::Toggle:
        case Widget::Kind::Slider:
        case Widget::Kind::Dropdown:
        case Widget::Kind::InputField: return true;
        case Widget::Kind::Text:
        case Widget::Kind::Image:
        case Widget::Kind::Joystick:
        case Widget::Kind::PrizeWheel: return false;
    }
    return false;
}

// The reach test comes last, after the checks on the widget itself. The order of the result
// matters to navigate, where the earlier widget wins a tie.
std::vector<Widget*> FocusNavigation::candidates() const {
    std::vector<Widget*> out;
    for (Canvas* c : ui_.canvases())
        // A copy: the reach test below may make the lists of other canvases and move this one.
        for (Widget* w : std::vector<Widget*>(ui_.widgetsIn(*c)))
            if (focusable(*w) && !controls_.presses(w->node().name()) && ui_.reachable(*w)) out.push_back(w);
    return out;
}

bool FocusNavigation::navigateOpenList(ui::NavCommand nav) {
    using ui::NavCommand;
    for (Dropdown* d : world_.findObjectsOfType<Dropdown>()) {
        if (!d->expanded || !d->isActiveAndEnabled()) continue;
        // With no options last is 0, which keeps the clamp's bounds in order. With three it is 2,
        // and Down on row 2 stays there rather than wrapping.
        const int last = std::max(0, int(d->options.size()) - 1);
        switch (nav) {
            case NavCommand::Up: d->highlighted = std::clamp(d->highlighted - 1, 0, last); break;
            case NavCommand::Down: d->highlighted = std::clamp(d->highlighted + 1, 0, last); break;
            case NavCommand::Activate: d->choose(d->highlighted); break;
            case NavCommand::Back: d->close(); break;
            default: break;
        }
        // The dropdown takes the focus, so the arrows start from it once the list closes. Left and
        // right are used up here without effect.
        focus_ = d;
        shown_ = true;
        return true;
    }
    return false;
}

bool FocusNavigation::navigate(ui::NavCommand nav, int pointerId) {
    using ui::NavCommand;
    const auto list = candidates();
    if (list.empty()) return false;
    Widget* f = focus_.get();
    const bool onCandidate = f && std::find(list.begin(), list.end(), f) != list.end();
    const auto centre = [&](const Widget& w) {
        const Canvas* c = UiSystem::canvasOf(w);
        // Scaling by the canvas brings widgets of differently scaled canvases into the same units,
        // so their distances can be compared.
        return c ? w.rect(ui_.layoutSize(*c)).centre() * ui_.scale(*c) : Vec2{0, 0};
    };
    if (nav == NavCommand::Back) {
        if (!shown_ || !onCandidate) return false;
        shown_ = false;
        return true;
    }
    if (!onCandidate) {
        // The first key shows where the focus starts: the top left item.
        Widget* first = list.front();
        for (Widget* w : list) {
            const Vec2 a = centre(*w), b = centre(*first);
            // Centres within 1 unit of height count as one row, where the leftmost wins: (50,
            // 100.5) goes before (200, 100).
            if (a.y < b.y - 1 || (std::abs(a.y - b.y) <= 1 && a.x < b.x)) first = w;
        }
        setFocus(first);
        return true;
    }
    shown_ = true;
    const Vec2 dir = nav == NavCommand::Up     ? Vec2{0, -1}
                     : nav == NavCommand::Down ? Vec2{0, 1}
                     : nav == NavCommand::Left ? Vec2{-1, 0}
                                               : Vec2{1, 0};
    // Enter or A uses the focused widget; a slider takes left and right as its own.
    switch (f->kind()) {
        case Widget::Kind::InputField:
            if (nav != NavCommand::Activate) break;
            ui_.setTypingFocus(static_cast<InputField*>(f));
            return true;
        case Widget::Kind::Slider:
            // Activate has nothing to do on a slider but still counts as handled; up and down fall
            // through to the search below.
            if (nav == NavCommand::Activate) return true;
            if (dir.y != 0) break;
            static_cast<Slider*>(f)->stepBy(int(dir.x));
            return true;
        default:
            if (nav != NavCommand::Activate) break;
            ui_.pressWidget(pointerId, *f);
            return true;
    }
    // The nearest widget that way, a sideways step counting double.
    const Vec2 from = centre(*f);
    Widget* best = nullptr;
    float bestScore = 0;
    for (Widget* w : list) {
        if (w == f) continue;
        const Vec2 v = centre(*w) - from;
        const float along = v.x * dir.x + v.y * dir.y;
        // Skips widgets behind or level with the focused one in this direction.
        if (along < 1) continue;
        // Going right, a widget offset by (100, 0) scores 100 and one by (60, 30) scores 60 + 2 *
        // 30 = 120, so the one straight ahead wins although it is farther away.
        const float score = along + 2 * std::abs(v.x * dir.y - v.y * dir.x);
        if (!best || score < bestScore) {
            best = w;
            bestScore = score;
        }
    }
    // With nothing that way the focus stays put, and the command still counts as handled.
    if (best) focus_ = best;
    return true;
}

}  // namespace dl
