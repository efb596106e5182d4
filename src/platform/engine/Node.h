#pragma once
// A node of the scene tree: name, tag, layer, active flag, parent and children, a Transform and
// its components. Nodes own their children and components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace dl {

class World;
struct Template;

// One address per type: look-ups by type compare these, not type names.
template <class T>
inline constexpr char kTypeKey = 0;

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create(std::string name) { return std::make_unique<Node>(std::move(name)); }

    const std::string& name() const { return name_; }
    // A rename changes the tree as look-ups by name see it: the World's tree version moves on.
    void setName(std::string n);
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }
    void setLayerRecursive(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Its own flag and every ancestor's are on; says nothing of being in a World.
    bool activeInHierarchy() const;
    // In a World, switching on runs the subtree's awake and onEnable at once; switching off runs
    // onDisable and stops the subtree's timed sequences.
    void setActive(bool active);

    // The World this node lives in; null while it is being built, detached.
    World* world() const { return world_; }
    // Set when the destroy runs at the end of the frame, not when it is asked for.
    bool destroyed() const { return destroyed_; }

    // Null for a scene root or a node not yet added.
    Node* parent() const { return parent_; }
    // The topmost ancestor, itself for a root (homeRoot also follows copies to their original).
    Node* root();
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    // Unchecked: i must be below childCount().
    Node* child(std::size_t i) const { return children_[i].get(); }
    // Its place among its parent's children; 0 for a root.
    int siblingIndex() const;

    // Adds a built hierarchy as the last child (local pose kept). Activates it if this node is live.
    Node* addChild(std::unique_ptr<Node> child);
    Node* createChild(std::string name);
    // Moves this node under another parent (null: to the scene root), keeping its world pose
    // when worldPositionStays.
    void setParent(Node* newParent, bool worldPositionStays = true);

    // Direct child by name; findPath also takes "a/b/c".
    Node* findChild(std::string_view name) const;
    Node* findPath(std::string_view path) const;
    // Depth-first search of this node's subtree (itself included) by name.
    Node* findDescendant(std::string_view name) const;

    // Builds a T from args; on a node active in a World, its awake and onEnable run before this returns.
    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->tickHooks_ = declaredTickHooks<T>();
        attach(std::move(owned));
        return raw;
    }
    // The first component that is a T or derives from one. The answer is kept per type until
    // the node's components change, so repeated look-ups cost a short scan of pointers.
    template <class T>
    T* getComponent() const {
        const void* key = &kTypeKey<T>;
        for (const auto& [k, found] : lookups_)
            if (k == key) return static_cast<T*>(found);
        T* found = nullptr;
        for (auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get()))) break;
        lookups_.emplace_back(key, found);
        return found;
    }
    // Every component of this node that is a T or derives from one, in the order added.
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Itself first, then its children depth-first; inactive nodes skipped unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy() && world_) return nullptr;
        T* found = nullptr;
        visit([&](const Node& n) {
            if (found) return false;
            if (!includeInactive && !n.activeSelf_) return false;
            found = n.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Every T (or derived) in the subtree, itself first, depth-first; inactive nodes skipped unless asked.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        if (!includeInactive && !activeInHierarchy() && world_) return out;
        visit([&](const Node& n) {
            if (!includeInactive && !n.activeSelf_) return false;
            for (auto& c : n.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // On itself or its nearest ancestor that has one; active or not.
    template <class T>
    T* getComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->getComponent<T>()) return t;
        return nullptr;
    }
    // The root of the hierarchy this node belongs to. A copy of a scene object that serves as a
    // template (a body thrown from a vehicle) belongs to the hierarchy that object lives in.
    Node* homeRoot() const;
    // In the hierarchy this node belongs to, never elsewhere in the scene: up its ancestors (and
    // those of the object it was copied from), then down from its home root, active nodes only.
    template <class T>
    T* getComponentInOwnHierarchy() const {
        for (const Node* n = this; n; n = n->topmost()->copiedFrom_.get())
            if (T* t = n->getComponentInParent<T>()) return t;
        return homeRoot()->getComponentInChildren<T>();
    }
    // Depth-first search of this node's subtree (itself included) by tag, active nodes only.
    Node* findDescendantWithTag(std::string_view tag) const;
    const std::vector<std::unique_ptr<Behaviour>>& components() const { return components_; }

    // Pre-order walk; the visitor returns false to skip a node's children.
    void visit(const std::function<bool(const Node&)>& visitor) const;
    void visitMutable(const std::function<bool(Node&)>& visitor);

    // The builder this node was made from, when it serves as a template for copies.
    const Template* sourceTemplate() const { return template_.get(); }
    // Makes this node serve as a template: World::instantiate(node, ...) builds its copies with a copy of t.
    void setSourceTemplate(const Template& t);

    // What a Ref to this node watches.
    const Lifetime& lifetime() const { return lifetime_; }
    std::string path() const;  // "root/child/…" for logs

private:
    friend class World;
    friend class Behaviour;
    void attach(std::unique_ptr<Behaviour> component);
    const Node* topmost() const;
    void setWorldRecursive(World* w);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    World* world_ = nullptr;
    Node* parent_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Behaviour>> components_;
    std::shared_ptr<const Template> template_;
    Ref<Node> copiedFrom_;                                        // the scene object this copy was made from
    mutable std::vector<std::pair<const void*, void*>> lookups_;  // getComponent's answers by type
    Lifetime lifetime_;
};

// A builder for a fresh hierarchy: vehicles, the ragdoll, map pieces, list entries.
struct Template {
    std::string name;
    std::function<std::unique_ptr<Node>(World&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

template <class T>
T* Behaviour::getComponent() const {
    return node_->getComponent<T>();
}
template <class T>
T* Behaviour::getComponentInChildren(bool inc) const {
    return node_->getComponentInChildren<T>(inc);
}
template <class T>
T* Behaviour::getComponentInParent() const {
    return node_->getComponentInParent<T>();
}

}  // namespace dl
