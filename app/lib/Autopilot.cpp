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

void Autopilot::capOver(const CentreLine& line, float from, float to, float speed) {
    for (std::size_t i = 0; i < speeds_.size(); ++i)
        if (line.wrap(line.alongAt(i) - from) <= to - from) speeds_[i] = std::min(speeds_[i], speed);
}

void Autopilot::brakeInTime(const CentreLine& line) {
    // Twice round, so the turns after the start reach back over it.
    const std::size_t n = speeds_.size();
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t k = n; k-- > 0;) {
            const std::size_t next = (k + 1) % n;
            const float run = line.wrap(line.alongAt(next) - line.alongAt(k));
            speeds_[k] = std::min(speeds_[k], std::sqrt(speeds_[next] * speeds_[next] + 2 * braking * run));
        }
}

float Autopilot::clearingSpeed(const Circuit::Piece& piece) const {
    // Thrown from the lip at the take-off's angle, it must carry as far as the landing's crest, and
    // as high, with some to spare for what the suspension takes at the lip.
    const float angle = std::atan2(piece.lipHeight, std::max(piece.lip - piece.from, 0.1f));
    const float x = piece.gap, rise = piece.landingHeight - piece.lipHeight;
    const float over = x * std::tan(angle) - rise;  // how far the line of the face passes over it
    if (over <= 0.05f) return 1e9f;
    constexpr float g = 9.81f, spare = 1.1f;
    const float c = std::cos(angle);
    return spare * std::sqrt(g * x * x / (2 * c * c * over));
}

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
    // Whoops at speed throw the rider off a crest nose first: it rides them steadily, from a little
    // before the first.
    for (const Circuit::Piece& piece : circuit.pieces)
        if (piece.kind == Circuit::Piece::Whoops) capOver(line, piece.from - 2, piece.to, whoopsSpeed);
    // Up a jump's face no faster than lands it on its top or its down-slope, not beyond.
    for (const Circuit::Piece& piece : circuit.pieces)
        if (piece.kind == Circuit::Piece::Jump && piece.gap <= 0)
            capOver(line, piece.from - 2, piece.lip + 1, jumpSpeed);
    brakeInTime(line);
    // A gap it can clear it jumps; one it cannot reach the speed for, counting on what it gains from
    // a standing start, it rolls through slowly rather than land on the landing's face. In riding
    // order, each judged on the speeds the ones before it leave.
    std::vector<float> reached(n, 0);
    for (const Circuit::Piece& piece : circuit.pieces) {
        if (piece.kind != Circuit::Piece::Jump || piece.gap <= 0) continue;
        for (std::size_t k = 1; k < n; ++k) {
            const float run = line.alongAt(k) - line.alongAt(k - 1);
            reached[k] = std::min(speeds_[k], std::sqrt(reached[k - 1] * reached[k - 1] + 2 * accelerating * run));
        }
        float t = 0;
        const std::size_t lip = line.indexAt(line.wrap(piece.lip), t);
        if (reached[lip] >= clearingSpeed(piece)) continue;
        capOver(line, piece.from - 3, piece.to, rolling);
        brakeInTime(line);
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
    bool gas = speed < target_ - 0.3f;
    bool brake = speed > target_ + 1.5f;
    if (mc->isAirborne) {
        // In the air the throttle spins the rear wheel up, which lifts the nose, and the brake does
        // nothing: it holds the throttle while the nose is down and lets go while it is up, to land
        // level.
        float pitch = mc->transform().eulerAngles().x;  // nose down positive
        if (pitch > 180) pitch -= 360;
        gas = pitch > 0;
        brake = false;
    }
    hold(world, Throttle, mc->forward ? &mc->forward->node() : nullptr, gas);
    hold(world, Brake, mc->backward ? &mc->backward->node() : nullptr, brake);

    // Aim at the line a little way ahead: farther the faster, so the line is met smoothly.
    const float lookahead = std::clamp(3 + 0.5f * speed, 5.0f, 14.0f);
    const Vec3 aim = line.pointAt(along_ + lookahead);
    Vec3 h = mc->transform().forward();
    const Vec2 heading = glm::normalize(Vec2(h.x, h.z) + Vec2(1e-6f, 0));
    const Vec2 to = glm::normalize(Vec2(aim.x - p.x, aim.z - p.z) + Vec2(1e-6f, 0));
    const float turn = std::atan2(heading.y * to.x - heading.x * to.y, glm::dot(heading, to)) * kRad2Deg;
    // In the air the bars turn the whole bike: it lands as it took off, straight, and steers again
    // once down.
    const float steer = mc->isAirborne ? 0 : turn;
    const bool buttons = !mc->bolco || mc->bolco->btc;
    if (buttons) {
        hold(world, Right, mc->right ? &mc->right->node() : nullptr, steer > 2);
        hold(world, Left, mc->left ? &mc->left->node() : nullptr, steer < -2);
    } else if (mc->joi && mc->joi->joystickbase) {
        Joystick& stick = *mc->joi->joystickbase;
        if (reachable(world, stick.node())) stick.setValue({std::clamp(steer / 20.0f, -1.0f, 1.0f), stick.vertical()});
    }
}

}  // namespace dl::app
