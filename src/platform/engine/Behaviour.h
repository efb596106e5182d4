#pragma once
// Base of every component on a node: game behaviours and the platform's own components
// (rigid bodies, colliders, renderers, widgets). All hooks are optional.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace dl {

class Node;
class Transform;
class World;
struct Contact;

// What a component does on a remote copy: an object another client owns, shown here and moved by
// that client's state stream instead of run by this World. Off unless its class says otherwise,
// so a component added later does not start running on other clients' copies unnoticed.
enum class RemoteRole : unsigned char {
    OwnerOnly,  // switched off, its sequences stopped: it runs on the owner's copy only
    Kept,       // stays as it is: what shows the copy, what others meet, what its stream moves
    Kinematic,  // stays, moved with its node instead of simulated: only RigidBody declares it
};

class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // --- Engine-called hooks, in the frame order of World::advanceFrame ---
    virtual void awake() {}                    // on first activation, before any start
    virtual void onEnable() {}                 // every time it becomes active and enabled
    virtual void onDisable() {}                // every time it stops being active and enabled
    virtual void start() {}                    // once, before its first physics step or frame tick
    virtual void physicsStep() {}              // every fixed step
    virtual void frameTick() {}                // every rendered frame
    virtual void lateFrameTick() {}            // after every frame tick and the timed sequences
    virtual void onContact(const Contact&) {}  // a contact of this node's colliders began
    virtual void onDestroy() {}                // when destroyed (if it was ever awake)

    // Its part on another client's copy; read when a copy is parked, not every frame.
    virtual RemoteRole remoteRole() const { return RemoteRole::OwnerOnly; }

    Node& node() const { return *node_; }
    Transform& transform() const;
    World& world() const;  // the node's World; only while hasWorld()
    bool hasWorld() const;

    bool enabled() const { return enabled_; }
    // onEnable or onDisable runs at once when its node is active in a World (awake first if it never ran).
    void setEnabled(bool enabled);
    // Enabled, on a node active in the hierarchy of a running World.
    bool isActiveAndEnabled() const;

    // The first component of type T (or derived) on this node; in its subtree (itself first, active
    // nodes only unless includeInactive); on it or its nearest ancestor that has one.
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    // Timed sequences owned by this behaviour.
    void startSequence(Sequence sequence);
    // Called from inside a sequence, that one ends when it next waits; the others go at once.
    void stopAllSequences();
    // Sequences started and not yet run to their end, waiting ones included.
    int runningSequences() const;
    // What a sequence co_awaits: scaled seconds (at least one frame), or the next frame.
    WaitSeconds waitSeconds(float seconds) const;
    NextFrame nextFrame() const;

    const Lifetime& lifetime() const { return lifetime_; }  // what a Ref to this behaviour watches
    // A short name for logs: "node/ClassName".
    std::string describe() const;

    // The per-step hooks, as bits of tickHooks().
    static constexpr unsigned char kPhysicsStepHook = 1, kFrameTickHook = 2, kLateFrameTickHook = 4;
    static constexpr unsigned char kAllTickHooks = kPhysicsStepHook | kFrameTickHook | kLateFrameTickHook;
    // Those of them its class declares: the World calls only these.
    unsigned char tickHooks() const { return tickHooks_; }

private:
    friend class Node;
    friend class World;
    Node* node_ = nullptr;
    unsigned char tickHooks_ = kAllTickHooks;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // counted in the World's tick lists
    bool destroyed_ = false;
    std::vector<Sequence> sequences_;
    Sequence::Handle running_{};
    bool stopRequested_ = false;
    Lifetime lifetime_;
};

// The per-step hooks a component class declares, itself or through a base below Behaviour. Most
// components (colliders, renderers, widgets, small parts of a vehicle) declare none, and a World
// of many vehicles would otherwise visit each of them three times a frame to do nothing.
template <class T>
constexpr unsigned char declaredTickHooks() {
    using Inherited = void (Behaviour::*)();
    return (std::is_same_v<decltype(&T::physicsStep), Inherited> ? 0 : Behaviour::kPhysicsStepHook) |
           (std::is_same_v<decltype(&T::frameTick), Inherited> ? 0 : Behaviour::kFrameTickHook) |
           (std::is_same_v<decltype(&T::lateFrameTick), Inherited> ? 0 : Behaviour::kLateFrameTickHook);
}

// What a contact callback receives.
class Collider;
class RigidBody;
struct Contact {
    Collider* thisCollider = nullptr;   // ours
    Collider* otherCollider = nullptr;  // theirs
    Node* otherNode = nullptr;          // the other collider's node
    RigidBody* otherBody = nullptr;     // may be null (static)
    float relativeSpeed = 0;            // |relative velocity| at the contact, before the solver
    float relativeVelocity[3] = {0, 0, 0};
    float point[3] = {0, 0, 0};
    float normal[3] = {0, 0, 0};
};

}  // namespace dl
