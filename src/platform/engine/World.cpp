/*
 * Runs a game instance frame by frame: advanceFrame sets the clock, then takes systems and
 * behaviours through fixed stages. activate and componentAdded wake behaviours, enableBehaviour
 * puts them on the tick lists and queues start(), and runPendingStarts calls that before the next
 * ticks. Hooks may change these lists while a loop walks them, so leaving one only nulls its slot,
 * and compact closes the gaps after the ticking. Removals asked for through destroy wait for
 * processDestroys after render, and a requested scene load follows them.
 */
#include "platform/engine/World.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/ProfileStore.h"

namespace dl {

namespace {
// Scaled-time comparisons tolerate the rounding of summed frame times (9 × 1/60 vs 0.15).
constexpr double kTimeEpsilon = 1e-6;

// Pre-order list of the nodes of a subtree that follow its root's activation: the root itself,
// then descendants whose own flag is on.
void collectActive(Node& root, std::vector<Node*>& out) {
    out.push_back(&root);
    for (auto& c : root.children())
        if (c->activeSelf()) collectActive(*c, out);
}
}  // namespace

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }
float Random::range(float min, float max) {
    // An empty or reversed range gives min without a draw, so the generator does not advance and
    // later numbers are unaffected.
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine_);
}
int Random::range(int min, int maxExclusive) {
    // The distribution includes both ends, hence the - 1 below: range(0, 3) draws 0, 1 or 2, and
    // range(0, 1) gives 0 without a draw.
    if (maxExclusive <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
}

World::World() : defaultProfile_(std::make_unique<MemoryProfileStore>()) { profile_ = defaultProfile_.get(); }

World::~World() {
    // Tear the scene down with the hooks a scene unload would run, then free everything.
    for (auto& r : roots_)
        if (!r->destroyed_) callDestroyHooks(*r);
    // These lists point into the nodes without owning them, so they are emptied before roots_
    // frees the nodes. Doing it in the body keeps the World's other members alive while node
    // destructors run.
    live_.clear();
    physicsLive_.clear();
    frameLive_.clear();
    lateLive_.clear();
    roots_.clear();
}

float World::physicsBlend() const {
    if (time_.fixedDeltaTime <= 0) return 0;
    // With a step of 0.02 and 0.005 left in the accumulator this is 0.25.
    return std::clamp(float(accumulator_ / time_.fixedDeltaTime), 0.0f, 1.0f);
}

ProfileStore& World::profile() { return *profile_; }
void World::setProfile(ProfileStore* store) { profile_ = store ? store : defaultProfile_.get(); }

void World::removeSystem(WorldSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

std::size_t World::liveBehaviourCount() const {
    // Slots nulled by disableBehaviour stay in the list until compact, so its size alone would
    // count too many.
    return std::count_if(live_.begin(), live_.end(), [](Behaviour* b) { return b != nullptr; });
}

// ---------------------------------------------------------------- the frame

void World::advanceFrame(float dt) {
    Time& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // A frame of 0.5 s counts as 1/3 s of scaled time at the default maximum, while unscaledTime
    // still gains the full 0.5.
    const float clamped = std::min(dt, t.maximumDeltaTime);
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;

    // 1. input events to widgets
    for (auto* s : systems_) s->input(*this);
    runPendingStarts();

    // 2. fixed physics steps
    accumulator_ += t.deltaTime;
    const double fixed = t.fixedDeltaTime;
    int steps = 0;
    // Time short of a whole step carries over: at 1/60 s a frame and a 0.02 step, the first frame
    // runs none and the second runs one, leaving about 0.0133. The 1e-9 keeps rounding from
    // putting off a step that is due.
    while (fixed > 0 && accumulator_ + 1e-9 >= fixed) {
        // Reached only when yet another whole step is due. With the defaults, a 1/3 s frame holds
        // 16 steps: 8 run, and the remaining 0.173 s or so never reaches fixedTime.
        if (steps == t.maxStepsPerFrame) {
            accumulator_ = 0;  // drop the backlog rather than spiral
            break;
        }
        // Physics hooks, and any start() run in this loop, read the step length as deltaTime; the
        // frame's own value is put back after each step for the later stages.
        const float frameDelta = t.deltaTime;
        t.inPhysicsStep = true;
        t.deltaTime = t.fixedDeltaTime;
        t.fixedTime += fixed;
        runPendingStarts();
        // The count is taken first, so a behaviour enabled during the pass waits for the next one.
        // Access is by index because enabling may reallocate the list, and a slot may turn null
        // when a hook disables its behaviour.
        for (std::size_t i = 0, n = physicsLive_.size(); i < n; ++i)
            if (Behaviour* b = physicsLive_[i]; b && b->started_) b->physicsStep();
        for (auto* s : systems_) s->physicsStep(*this, t.fixedDeltaTime);
        t.deltaTime = frameDelta;
        t.inPhysicsStep = false;
        accumulator_ -= fixed;
        ++steps;
    }

    for (auto* s : systems_) s->afterPhysicsSteps(*this);

    // 3. frame ticks
    runPendingStarts();
    for (std::size_t i = 0, n = frameLive_.size(); i < n; ++i)
        if (Behaviour* b = frameLive_[i]; b && b->started_) b->frameTick();

    // 4. timed sequences
    resumeSequences();

    // 5. late frame ticks, then animation
    for (std::size_t i = 0, n = lateLive_.size(); i < n; ++i)
        if (Behaviour* b = lateLive_[i]; b && b->started_) b->lateFrameTick();
    for (auto* s : systems_) s->afterLateTick(*this);

    // 6. render
    for (auto* s : systems_) s->render(*this);

    // 7. destroys, scene load, commit
    processDestroys();
    if (!pendingScene_.empty()) {
        // The request is cleared before the load, so a loadScene called by the new scene's builder
        // is kept for the next frame.
        const std::string next = std::exchange(pendingScene_, {});
        loadSceneNow(next);
    }
    compact();
    for (auto* s : systems_) s->endFrame(*this);
    profile_->endFrame();
}

void World::runPendingStarts() {
    if (pendingStart_.empty()) return;
    // start() may enable further behaviours: keep going until none are waiting.
    while (!pendingStart_.empty()) {
        std::vector<Behaviour*> batch;
        // disableBehaviour can null entries only in pendingStart_, not in this batch, so live_ is
        // checked again below. A behaviour turned off and on by an earlier start() is queued
        // twice; started_ stops the second call.
        batch.swap(pendingStart_);
        for (Behaviour* b : batch) {
            if (b && b->live_ && !b->started_) {
                // Set before the call, so that a start() which disables and enables its own
                // behaviour does not queue itself again.
                b->started_ = true;
                b->start();
            }
        }
    }
}

void World::resumeSequences() {
    // Sizes are read afresh on each turn because a resumed sequence may start others, here or on
    // another behaviour.
    for (std::size_t i = 0; i < withSequences_.size(); ++i) {
        Behaviour* b = withSequences_[i];
        if (!b || b->destroyed_) continue;
        for (std::size_t j = 0; j < b->sequences_.size(); ++j) {
            // The handle is copied out because sequences_ may reallocate during resume(); the
            // promise lives in the coroutine frame and does not move.
            auto h = b->sequences_[j].handle();
            if (!h || h.done()) continue;
            auto& p = h.promise();
            // Both kinds of wait need a frame later than p.frame, so even a wait of zero seconds
            // cannot resume again and again within one frame.
            const bool ready = (p.wait == Sequence::promise_type::Wait::Seconds && time_.frameCount > p.frame &&
                                time_.time + kTimeEpsilon >= p.until) ||
                               (p.wait == Sequence::promise_type::Wait::Frame && time_.frameCount > p.frame);
            if (!ready) continue;
            p.wait = Sequence::promise_type::Wait::None;
            b->running_ = h;
            h.resume();
            b->running_ = {};
            // A stop asked for during resume() is carried out only here, once the coroutine has
            // suspended or finished: destroying one that is still running is undefined behaviour.
            if (b->stopRequested_) {
                b->stopRequested_ = false;
                b->sequences_.clear();
                break;
            }
        }
        auto& seq = b->sequences_;
        seq.erase(std::remove_if(seq.begin(), seq.end(), [](const Sequence& s) { return s.done(); }), seq.end());
    }
    withSequences_.erase(std::remove_if(withSequences_.begin(), withSequences_.end(),
                                        [](const Ref<Behaviour>& r) { return !r || r->sequences_.empty(); }),
                         withSequences_.end());
}

void World::sequencesStarted(Behaviour& b) {
    // One entry for each behaviour is enough, since resumeSequences walks all its sequences; a
    // second entry would walk them twice in a frame.
    for (auto& r : withSequences_)
        if (r.get() == &b) return;
    withSequences_.push_back(&b);
}

// ---------------------------------------------------------------- activation

void World::componentAdded(Behaviour& b) {
    treeChanged();
    // On an inactive node the component stays asleep until activate reaches it.
    if (!b.node_->activeInHierarchy()) return;
    if (!b.awoken_) {
        b.awoken_ = true;
        b.awake();
    }
    // awake() may have switched off the component or its node, so both are tested after it.
    if (b.enabled_ && b.node_->activeInHierarchy()) enableBehaviour(b);
}

void World::activate(Node& node) {
    treeChanged();
    std::vector<Node*> nodes;
    collectActive(node, nodes);
    // A snapshot, since hooks may add nodes or components during the loops. Each entry is tested
    // again when its turn comes, because an earlier hook may have switched its node off.
    std::vector<Ref<Behaviour>> list;
    for (Node* n : nodes)
        for (auto& c : n->components_) list.emplace_back(c.get());
    // Every awake of the hierarchy before any onEnable, and long before any start.
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (b && !b->awoken_ && !b->destroyed_ && b->node_->activeInHierarchy()) {
            b->awoken_ = true;
            b->awake();
        }
    }
    for (auto& r : list) {
        Behaviour* b = r.get();
        if (b && b->enabled_ && !b->destroyed_ && b->node_->activeInHierarchy()) enableBehaviour(*b);
    }
}

void World::deactivate(Node& node) {
    treeChanged();
    std::vector<Node*> nodes;
    collectActive(node, nodes);
    for (Node* n : nodes)
        for (auto& c : n->components_) {
            Behaviour* b = c.get();
            if (b->live_) disableBehaviour(*b);
            // Outside the live_ test on purpose: disableBehaviour leaves sequences alone, so a
            // component disabled earlier may still have some waiting.
            b->stopAllSequences();  // sequences stop with their node's activity
        }
}

void World::enableBehaviour(Behaviour& b) {
    if (b.live_ || b.destroyed_) return;
    treeChanged();
    if (!b.awoken_) {
        b.awoken_ = true;
        b.awake();
    }
    b.live_ = true;
    live_.push_back(&b);
    if (b.tickHooks_ & Behaviour::kPhysicsStepHook) physicsLive_.push_back(&b);
    if (b.tickHooks_ & Behaviour::kFrameTickHook) frameLive_.push_back(&b);
    if (b.tickHooks_ & Behaviour::kLateFrameTickHook) lateLive_.push_back(&b);
    b.onEnable();
    // If onEnable() disabled the behaviour again, it is still queued here, but runPendingStarts
    // passes over it because live_ is false.
    if (!b.started_) pendingStart_.push_back(&b);
}

void World::disableBehaviour(Behaviour& b) {
    if (!b.live_) return;
    treeChanged();
    b.live_ = false;
    // The slot is nulled, not erased: a tick loop may be walking this list by index, and closing
    // the gap would make it skip the next behaviour.
    auto drop = [&b](std::vector<Behaviour*>& list) {
        auto it = std::find(list.begin(), list.end(), &b);
        if (it != list.end()) *it = nullptr;
    };
    drop(live_);
    if (b.tickHooks_ & Behaviour::kPhysicsStepHook) drop(physicsLive_);
    if (b.tickHooks_ & Behaviour::kFrameTickHook) drop(frameLive_);
    if (b.tickHooks_ & Behaviour::kLateFrameTickHook) drop(lateLive_);
    liveDirty_ = true;
    // A start() not yet run is withdrawn; started_ stays false, so the next enableBehaviour queues
    // it again.
    std::replace(pendingStart_.begin(), pendingStart_.end(), &b, static_cast<Behaviour*>(nullptr));
    b.onDisable();
}

void World::compact() {
    if (!liveDirty_) return;
    for (auto* list : {&live_, &physicsLive_, &frameLive_, &lateLive_})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
    liveDirty_ = false;
}

// ---------------------------------------------------------------- tree

Node* World::addRoot(std::unique_ptr<Node> root) {
    Node* raw = root.get();
    raw->parent_ = nullptr;
    raw->setWorldRecursive(this);
    // In the tree before activation, so an awake() that looks up nodes can find this hierarchy.
    roots_.push_back(std::move(root));
    if (raw->activeSelf_) activate(*raw);
    return raw;
}

Node* World::createRoot(std::string name) { return addRoot(Node::create(std::move(name))); }

Node* World::instantiate(const Template& t, const Vec3& position, const Quat& rotation, Node* parent) {
    if (!t) {
        log::error("create a copy: template '" + t.name + "' has no builder");
        return nullptr;
    }
    std::unique_ptr<Node> n = t.build(*this);
    if (!n) {
        log::error("create a copy: template '" + t.name + "' built nothing");
        return nullptr;
    }
    // A template the builder has already set on the node is left in place.
    if (!n->template_) n->setSourceTemplate(t);
    // Place before activation so awake() sees the final pose.
    if (parent) {
        const Quat pr = parent->transform().rotation();
        // World pose into the parent's space: under an unrotated parent at x = 10 with scale 2, a
        // world x of 14 becomes a local x of 2.
        n->transform().setLocalPosition(parent->transform().inverseTransformPoint(position));
        n->transform().setLocalRotation(glm::inverse(pr) * rotation);
        return parent->addChild(std::move(n));
    }
    n->transform().setLocalPosition(position);
    n->transform().setLocalRotation(rotation);
    return addRoot(std::move(n));
}

Node* World::instantiate(const Node& original, const Vec3& position, const Quat& rotation, Node* parent) {
    if (!original.template_) {
        log::error("create a copy: " + original.path() + " carries no template builder");
        return nullptr;
    }
    // The copy comes from the builder, not from the original's present state: component values or
    // children changed since it was built are not carried over here.
    const Template& t = *original.template_;
    std::unique_ptr<Node> n = t.build(*this);
    if (!n) {
        log::error("create a copy: template '" + t.name + "' built nothing");
        return nullptr;
    }
    n->template_ = original.template_;
    n->copiedFrom_ = const_cast<Node*>(&original);
    n->setName(original.name());
    n->transform().setLocalScale(original.transform().localScale());
    // Written directly, before the copy joins the tree, because addRoot reads it to decide whether
    // to activate; a copy of an inactive root stays asleep.
    n->activeSelf_ = original.activeSelf_;
    if (parent) {
        n->transform().setLocalPosition(parent->transform().inverseTransformPoint(position));
        n->transform().setLocalRotation(glm::inverse(parent->transform().rotation()) * rotation);
        return parent->addChild(std::move(n));
    }
    n->transform().setLocalPosition(position);
    n->transform().setLocalRotation(rotation);
    return addRoot(std::move(n));
}

void World::destroy(Node* node, float delay) {
    if (!node || node->destroyed_) return;
    // Due times are in scaled time: a 0.5 s delay asked for at 2.0 falls due at 2.5, and a
    // timeScale of 0 holds it back. A negative delay counts as none.
    destroys_.push_back({node, nullptr, time_.time + std::max(0.0f, delay)});
}

void World::destroy(Behaviour* component) {
    if (!component || component->destroyed_) return;
    destroys_.push_back({nullptr, component, time_.time});
}

void World::keepAcrossLoads(Node* root) {
    if (!root) return;
    Node* r = root->root();
    if (std::find(kept_.begin(), kept_.end(), r) == kept_.end()) kept_.push_back(r);
}

void World::processDestroys() {
    if (destroys_.empty()) return;
    std::vector<PendingDestroy> later;
    // Taken out of the member first, so destroy calls made by hooks append to an empty destroys_
    // and not to the list being walked.
    auto due = std::move(destroys_);
    destroys_.clear();
    for (auto& d : due) {
        if (d.at > time_.time + kTimeEpsilon) {
            later.push_back(std::move(d));
            continue;
        }
        if (Node* n = d.node.get()) destroyNow(*n);
        else if (Behaviour* b = d.component.get()) destroyComponentNow(*b);
    }
    // Destroys requested by onDestroy hooks wait for the next frame.
    for (auto& d : destroys_) later.push_back(std::move(d));
    destroys_ = std::move(later);
}

void World::callDestroyHooks(Node& node) {
    node.visitMutable([](Node& n) {
        // Marked before the hooks run, so a destroy call for this node or component from inside
        // its own onDestroy returns at once.
        n.destroyed_ = true;
        for (auto& c : n.components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            c->sequences_.clear();
            // A component that was never awake gets no onDestroy either.
            if (c->awoken_) c->onDestroy();
        }
        return true;
    });
}

void World::destroyNow(Node& node) {
    if (node.destroyed_) return;
    // onDisable hooks come first, then onDestroy, both while the node is still attached to its
    // parent or roots_.
    if (node.activeInHierarchy()) deactivate(node);
    callDestroyHooks(node);
    // Keeps the subtree alive after it leaves its list, because the kept_ sweep below still has to
    // visit it.
    std::unique_ptr<Node> gone;
    if (Node* p = node.parent_) {
        auto& sib = p->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == &node; });
        if (it != sib.end()) {
            gone = std::move(*it);
            sib.erase(it);
        }
    } else {
        auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& c) { return c.get() == &node; });
        if (it != roots_.end()) {
            gone = std::move(*it);
            roots_.erase(it);
        }
    }
    // A kept root may since have moved under this one; forget every node that goes, so a new
    // node at a reused address is not kept by mistake.
    if (!kept_.empty())
        node.visit([&](const Node& n) {
            kept_.erase(std::remove(kept_.begin(), kept_.end(), &n), kept_.end());
            return true;
        });
    gone.reset();
    treeChanged();  // again: an onDestroy hook may have looked the tree up before it went
}

void World::destroyComponentNow(Behaviour& b) {
    if (b.destroyed_) return;
    if (b.live_) disableBehaviour(b);
    b.destroyed_ = true;
    b.sequences_.clear();
    if (b.awoken_) b.onDestroy();
    // Taken now because the erase below frees b, after which b.node_ cannot be read.
    Node& owner = *b.node_;
    auto& comps = owner.components_;
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& c) { return c.get() == &b; });
    if (it != comps.end()) comps.erase(it);
    owner.lookups_.clear();
    // Comes after the erase: an onDestroy hook may have called objectsOfType and rebuilt a list
    // that still held this component.
    treeChanged();
}

// ---------------------------------------------------------------- look-ups

Node* World::find(std::string_view name) const {
    for (auto& r : roots_) {
        Node* found = nullptr;
        r->visit([&](const Node& n) {
            // Returning false skips the children, so nothing under an inactive node is found, and
            // once there is a match the rest of the walk is cut short.
            if (found || !n.activeSelf()) return false;
            if (n.name() == name) found = const_cast<Node*>(&n);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<Node*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    for (auto& r : roots_)
        r->visit([&](const Node& n) {
            if (!n.activeSelf()) return false;
            if (n.tag() == tag) out.push_back(const_cast<Node*>(&n));
            return true;
        });
    return out;
}

Node* World::findWithTag(std::string_view tag) const {
    auto all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---------------------------------------------------------------- scenes

void World::registerScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }

void World::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log::error("load scene: no scene named '" + name + "'");
        return;
    }
    // A later request in the same frame replaces this one; an unknown name returns above and
    // leaves an earlier request standing.
    pendingScene_ = name;
}

void World::unloadScene() {
    // Collected first because destroyNow erases from roots_, which would upset a loop over it.
    std::vector<Node*> doomed;
    for (auto& r : roots_)
        if (std::find(kept_.begin(), kept_.end(), r.get()) == kept_.end()) doomed.push_back(r.get());
    for (Node* n : doomed) destroyNow(*n);
    // Requests whose target went with the scene are dropped; delayed ones for kept nodes stay
    // queued.
    destroys_.erase(std::remove_if(destroys_.begin(), destroys_.end(),
                                   [](const PendingDestroy& d) { return !d.node && !d.component; }),
                    destroys_.end());
    compact();
    for (auto* s : systems_) s->sceneUnloaded(*this);
}

bool World::loadSceneNow(const std::string& name) {
    // Looked up before anything is unloaded, so an unknown name leaves the current scene as it
    // was.
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        log::error("load scene: no scene named '" + name + "'");
        return false;
    }
    unloadScene();
    // Set before the builder runs, so the builder and the scene hooks already read the new name.
    sceneName_ = name;
    it->second(*this);
    for (auto& hook : sceneHooks_) hook(*this);
    return true;
}

}  // namespace dl
