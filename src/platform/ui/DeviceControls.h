#pragma once
// Keys and game-controller buttons acting as touches on the on-screen controls of the binding
// table, for UiSystem. A key or pad button presses the first node of its control a touch could
// reach now and holds it until let go; a trigger or the left stick past its threshold holds its
// control; while none of the steering buttons is shown (joystick mode) the steering keys and the
// stick move the on-screen joystick instead. The table's node names are looked up once per
// change of the scene tree, not on every press.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Bindings.h"

namespace dl {

class Joystick;
class Node;
class UiSystem;
class World;

class DeviceControls {
public:
    DeviceControls(World& world, UiSystem& ui) : world_(world), ui_(ui) {}

    // A new table; nothing it had held stays held by the stick or the keys.
    void setBindings(ui::Bindings bindings);
    const ui::Bindings& bindings() const { return bindings_; }
    // Whether a control of the table presses nodes of this name; such nodes never take the focus.
    bool presses(const std::string& nodeName) const { return boundNodes_.count(nodeName) > 0; }
    // The menu command of a key (`key`) or a pad button, by its code; None when it has none.
    ui::NavCommand navCommand(bool key, int code) const;

    struct Pressed {
        bool acted = false;  // a control pressed its node or moved the joystick
        bool help = false;   // a control of the button shows or hides the help overlay
    };
    // A key or pad button went down: its controls press their nodes as pointer `pointerId`.
    Pressed buttonDown(int pointerId, bool key, int code);
    // It went up: its controls let go.
    void buttonUp(int pointerId, bool key, int code);
    // A stick (-1..1) or trigger (0..1) moved: its controls are held or let go past their
    // thresholds, or, in joystick mode, the left stick steers the joystick.
    void padAxis(ui::PadAxis axis, float value);
    // The old scene went: nothing stays held by the stick. A key or pad button still held on a
    // control of the table presses that control again in the next scene, once, at its first
    // input stage (repressHeld): a throttle held through a retry drives the new ride.
    void sceneUnloaded();
    void repressHeld();

private:
    bool bound(const ui::ControlBinding& c, bool key, int code) const;
    bool controlDown(int pointerId, int control);
    void controlUp(int pointerId, int control);
    bool press(int pointerId, int control);
    void holdFromAxis(int control, bool on);
    void steerFromKeys();
    bool stickNodeShown() const;
    Joystick* reachableJoystick() const;
    Node* target(int control) const;
    // The nodes a control's names stand for, as of the tree's current version.
    const std::vector<Ref<Node>>& nodesOf(int control) const;

    World& world_;
    UiSystem& ui_;
    ui::Bindings bindings_;
    std::set<std::string> boundNodes_;
    std::set<int> steerHeld_;  // stick controls held by keys while the joystick stands in for them
    Ref<Joystick> keyJoystick_;
    float padSteer_ = 0;
    std::set<int> padAxisHeld_;                          // controls held by a trigger or the stick
    std::map<int, std::vector<int>> heldControls_;       // key and pad pointers: the controls they press
    bool repressHeld_ = false;                           // a scene went with some of them held
    mutable std::vector<std::vector<Ref<Node>>> nodes_;  // per control, one per name (empty: none)
    mutable std::uint64_t nodesVersion_ = ~std::uint64_t(0);
};

}  // namespace dl
