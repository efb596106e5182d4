#pragma once
// One running game instance: the current scene's nodes, Time, the timed sequences, the systems
// (physics, animation, input, rendering) and the services behind interfaces. No globals: two
// Worlds can run side by side in one process.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Input.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace dl {

class ProfileStore;

// A platform subsystem the World drives at fixed points of its frame.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void input(World&) {}               // stage 1: events to widgets
    virtual void physicsStep(World&, float) {}  // stage 2: after the behaviours' physics steps
    virtual void afterPhysicsSteps(World&) {}   // stage 2 done, before the frame ticks
    virtual void afterLateTick(World&) {}       // stage 5: animation and IK
    virtual void render(World&) {}              // stage 6
    virtual void endFrame(World&) {}            // stage 7: after destroys and scene loads
    virtual void sceneUnloaded(World&) {}       // the old scene is gone, the new one not built
};

class Random {
public:
    static constexpr unsigned kDefaultSeed = 12345;
    explicit Random(unsigned seed = kDefaultSeed) : engine_(seed), seed_(seed) {}
    // Restarts the draws: equal seeds give equal numbers.
    void seed(unsigned s) {
        engine_.seed(s);
        seed_ = s;
    }
    unsigned seed() const { return seed_; }  // the last one given
    float value();                           // 0..1 inclusive
    float range(float min, float max);       // min..max inclusive
    int range(int min, int maxExclusive);    // min..max-1
private:
    std::mt19937 engine_;
    unsigned seed_;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- The frame ---
    // One frame of dt seconds (unscaled), in the stage order: input, physics steps, frame ticks,
    // sequences, late ticks and animation, render, then destroys and a requested scene load.
    void advanceFrame(float dt);
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    // The World's own generator, seeded with kDefaultSeed, so equal runs draw equal numbers.
    Random& random() { return random_; }
    // How far scaled time has run past the last physics step, in steps (0..1): what a display of
    // smoothed physics poses blends by.
    float physicsBlend() const;

    // --- Scene tree ---
    // Takes the hierarchy as a scene root; if its flag is on it activates now (awake, onEnable).
    Node* addRoot(std::unique_ptr<Node> root);
    Node* createRoot(std::string name);
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    // A copy from a template, placed at the pose given (world space), as the last child of parent.
    Node* instantiate(const Template& t, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
    // A copy of a scene object that serves as a template: built from its builder, with its name,
    // local scale and active flag.
    Node* instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent = nullptr);
    // Goes at the end of the frame (after `delay` seconds of scaled time when given).
    void destroy(Node* node, float delay = 0);
    // The component alone, at the end of the frame; its node stays.
    void destroy(Behaviour* component);
    // Keeps a root node alive across scene loads.
    void keepAcrossLoads(Node* root);

    // --- Look-ups over active nodes ---
    // The first active node of that name or tag, in hierarchy order; null when there is none.
    Node* find(std::string_view name) const;
    Node* findWithTag(std::string_view tag) const;
    // Walks the whole tree on each call: for events, not for every frame.
    std::vector<Node*> findAllWithTag(std::string_view tag) const;
    // Components of type T (or derived) on active nodes, in hierarchy order. The list is kept
    // between calls and made again only after the tree changed (activation, enabling, components
    // added or destroyed, nodes moved), so steady frames pay neither a walk nor an allocation.
    // Valid until the next change.
    template <class T>
    const std::vector<T*>& objectsOfType() const {
        auto& r = registry<T>();
        if (r.version != treeVersion_) {
            r.items.clear();
            for (auto& root : roots_)
                root->visit([&r](const Node& n) {
                    if (!n.activeSelf()) return false;
                    for (auto& c : n.components())
                        if (auto* t = dynamic_cast<T*>(c.get())) r.items.push_back(t);
                    return true;
                });
            r.version = treeVersion_;
        }
        return r.items;
    }
    // The first of objectsOfType; null when there is none.
    template <class T>
    T* findObjectOfType() const {
        const auto& all = objectsOfType<T>();
        return all.empty() ? nullptr : all.front();
    }
    // A copy of objectsOfType, which stays valid when the tree changes.
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        return objectsOfType<T>();
    }

    // --- Scenes: builders by name, one scene at a time ---
    using SceneBuilder = std::function<void(World&)>;
    // A second builder under the same name replaces the first.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return scenes_.count(name) > 0; }
    // Replaces the current scene at the end of this frame. Unknown names log an error.
    void loadScene(const std::string& name);
    // Replaces it now (start-up, tests).
    bool loadSceneNow(const std::string& name);
    // The scene built last; empty before the first load.
    const std::string& sceneName() const { return sceneName_; }
    // Runs after every scene build, before the first frame of it (the runner's flat ground).
    void addSceneHook(std::function<void(World&)> hook) { sceneHooks_.push_back(std::move(hook)); }

    // --- Systems and services ---
    // Systems run in the order added; the World does not own them.
    void addSystem(WorldSystem* system) { systems_.push_back(system); }
    void removeSystem(WorldSystem* system);
    // The service of exactly type T set with setService or ownService; null when none is.
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Not owned; null clears it.
    template <class T>
    void setService(T* s) {
        services_[std::type_index(typeid(T))] = s;
    }
    // Services the World owns (created by the app or a test for this World).
    template <class T>
    T* ownService(std::unique_ptr<T> s) {
        T* raw = s.get();
        setService<T>(raw);
        owned_.push_back(std::shared_ptr<void>(std::move(s)));
        return raw;
    }

    // The profile store; an in-memory one until the app sets a persistent one.
    ProfileStore& profile();
    // Not owned: it must outlive the World or be replaced first; null goes back to the in-memory store.
    void setProfile(ProfileStore* store);

    // --- Application ---
    // Asks the app's loop to end; the World itself runs on for as long as it is driven.
    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    std::function<void(const std::string&)> openUrl;  // set by the app; null headless
    std::string platformName = "Linux";
    int qualityLevel = 2;

    // --- Used by Node and Behaviour ---
    void activate(Node& node);    // node became active in hierarchy
    void deactivate(Node& node);  // node stopped being active in hierarchy
    // Onto the tick lists (awake first if it never ran), then onEnable; start() comes at the next stage.
    void enableBehaviour(Behaviour& b);
    // Off the tick lists at once (the lists close up at the end of the frame), then onDisable.
    void disableBehaviour(Behaviour& b);
    // A component was attached to one of this World's nodes: awake and enable it if the node is active.
    void componentAdded(Behaviour& b);
    // The behaviour holds timed sequences for the World to resume after the frame ticks.
    void sequencesStarted(Behaviour& b);
    std::size_t liveBehaviourCount() const;  // active and enabled ones: those the World ticks
    void treeChanged() { ++treeVersion_; }
    // Changes with every change treeChanged() marks: what a kept look-up compares against.
    std::uint64_t treeVersion() const { return treeVersion_; }

private:
    friend class Node;
    struct RegistryBase {
        virtual ~RegistryBase() = default;
        std::uint64_t version = ~std::uint64_t(0);
    };
    template <class T>
    struct Registry : RegistryBase {
        std::vector<T*> items;
    };
    template <class T>
    Registry<T>& registry() const {
        const void* key = &kTypeKey<T>;
        for (auto& [k, r] : registries_)
            if (k == key) return static_cast<Registry<T>&>(*r);
        registries_.emplace_back(key, std::make_unique<Registry<T>>());
        return static_cast<Registry<T>&>(*registries_.back().second);
    }

    void runPendingStarts();
    void resumeSequences();
    void processDestroys();
    void unloadScene();
    void destroyNow(Node& node);
    void destroyComponentNow(Behaviour& b);
    void callDestroyHooks(Node& node);
    void compact();

    Time time_;
    Input input_;
    Random random_;
    double accumulator_ = 0;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Node*> kept_;
    std::vector<Behaviour*> live_;  // active and enabled, in activation order
    // Of those, the ones whose class declares each per-step hook, in the same order.
    std::vector<Behaviour*> physicsLive_, frameLive_, lateLive_;
    std::vector<Behaviour*> pendingStart_;
    std::vector<Ref<Behaviour>> withSequences_;
    bool liveDirty_ = false;
    struct PendingDestroy {
        Ref<Node> node;
        Ref<Behaviour> component;
        double at;
    };
    std::vector<PendingDestroy> destroys_;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<std::function<void(World&)>> sceneHooks_;
    std::vector<WorldSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::shared_ptr<void>> owned_;
    std::unique_ptr<ProfileStore> defaultProfile_;
    ProfileStore* profile_ = nullptr;
    bool quitRequested_ = false;
    std::uint64_t treeVersion_ = 0;
    mutable std::vector<std::pair<const void*, std::unique_ptr<RegistryBase>>> registries_;
};

}  // namespace dl
