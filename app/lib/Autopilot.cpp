#include "Autopilot.h"

#include <algorithm>
#include <cmath>

#include "RideWatch.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/widgets/Joystick.h"
#include "ride/Circuit.h"
#include "vehicle/CrashPanel.h"
#include "vehicle/MobileButtonHandler.h"
#include "vehicle/MotoController.h"
#include "vehicle/bolcont.h"
#include "vehicle/logicajoy.h"

namespace dl::app {

namespace {
// Fingers of their own, apart from a script's.
constexpr int kFirstFinger = 400;

bool reachable(World& world, Node& node) {
    auto* ui = UiSystem::of(world);
    auto* w = node.getComponent<Widget>();
    return !ui || !w || ui->reachable(*w);
}
}  // namespace

void Autopilot::planSpeeds(Circuit& circuit) {
    const CentreLine& line = circuit.line;
    const std::size_t n = line.points().size();
    speeds_.assign(n, topSpeed);
    // What each turn allows, read a few metres either way so one sharp point does not rule.
    for (std::size_t i = 0; i < n; ++i) {
        float bend = 0;
        for (float d = -4; d <= 4; d += 1) bend = std::max(bend, std::abs(line.curvatureAt(line.alongAt(i) + d)));
        speeds_[i] = std::min(topSpeed, std::sqrt(cornering / std::max(bend, 1e-4f)));
    }
    // Braking in time: twice round, so the turns after the start reach back over it.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t k = n; k-- > 0;) {
            const std::size_t next = (k + 1) % n;
            const float run = line.wrap(line.alongAt(next) - line.alongAt(k));
            speeds_[k] = std::min(speeds_[k], std::sqrt(speeds_[next] * speeds_[next] + 2 * braking * run));
        }
    planned_ = &circuit;
}

void Autopilot::hold(World& world, Control c, Node* button, bool down) {
    PointerEvent e;
    e.pointerId = kFirstFinger + int(c);
    if (held_[c] && (!down || held_[c] != button)) {
        ui::pointerUp(*held_[c], e);
        held_[c] = nullptr;
    }
    if (down && button && !held_[c] && reachable(world, *button)) {
        ui::pointerDown(*button, e);
        held_[c] = button;
    }
}

void Autopilot::letGoOfAll(World& world) {
    for (int c = 0; c < kControls; ++c) hold(world, Control(c), nullptr, false);
}

void Autopilot::tap(World& world, const char* button) {
    Node* n = world.find(button);
    if (!n || !reachable(world, *n)) return;
    PointerEvent e;
    e.pointerId = kFirstFinger + kControls;
    ui::pointerDown(*n, e);
    ui::pointerUp(*n, e);
}

void Autopilot::apply(World& world) {
    MotoController* mc = riddenVehicle(world);
    Circuit* circuit = Circuit::of(world);
    // A vehicle or a scene gone (retry reloads the ride) takes its buttons with it.
    if (mc != riding_.get()) {
        for (Node*& h : held_) h = nullptr;
        riding_ = mc;
        tracking_ = false;
    }
    if (!mc || !circuit || circuit->line.empty() || !mc->rb) return letGoOfAll(world);
    if (planned_.get() != circuit) planSpeeds(*circuit);

    Node& root = *mc->node().root();
    if (CrashPanel::crashed(root)) {
        letGoOfAll(world);
        // As a rider would: the crash panel's button, once it shows.
        tap(world, "retry");
        return;
    }

    const CentreLine& line = circuit->line;
    const Vec3 p = mc->transform().position();
    const CentreLine::Place at = tracking_ ? line.nearestAround({p.x, p.z}, along_, 30) : line.nearest({p.x, p.z});
    along_ = at.along;
    tracking_ = true;

    const Vec3 v = mc->rb->velocity();
    const float speed = glm::length(Vec2(v.x, v.z));
    heldUp_ = held_[Throttle] && speed < 1 ? heldUp_ + world.time().deltaTime : 0;
    if (heldUp_ > 3) {
        heldUp_ = 0;
        tap(world, "wayback");
    }
    float t = 0;
    const std::size_t i = line.indexAt(along_ + 3, t);
    target_ = speeds_[i] + (speeds_[(i + 1) % speeds_.size()] - speeds_[i]) * t;
    hold(world, Throttle, mc->forward ? &mc->forward->node() : nullptr, speed < target_ - 0.3f);
    hold(world, Brake, mc->backward ? &mc->backward->node() : nullptr, speed > target_ + 1.5f);

    // Aim at the line a little way ahead: farther the faster, so the line is met smoothly.
    const float lookahead = std::clamp(3 + 0.5f * speed, 5.0f, 14.0f);
    const Vec3 aim = line.pointAt(along_ + lookahead);
    Vec3 h = mc->transform().forward();
    const Vec2 heading = glm::normalize(Vec2(h.x, h.z) + Vec2(1e-6f, 0));
    const Vec2 to = glm::normalize(Vec2(aim.x - p.x, aim.z - p.z) + Vec2(1e-6f, 0));
    const float turn = std::atan2(heading.y * to.x - heading.x * to.y, glm::dot(heading, to)) * kRad2Deg;
    const bool buttons = !mc->bolco || mc->bolco->btc;
    if (buttons) {
        hold(world, Right, mc->right ? &mc->right->node() : nullptr, turn > 2);
        hold(world, Left, mc->left ? &mc->left->node() : nullptr, turn < -2);
    } else if (mc->joi && mc->joi->joystickbase) {
        Joystick& stick = *mc->joi->joystickbase;
        if (reachable(world, stick.node())) stick.setValue({std::clamp(turn / 20.0f, -1.0f, 1.0f), stick.vertical()});
    }
}

}  // namespace dl::app
