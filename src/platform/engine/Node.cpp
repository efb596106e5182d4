/*
 * Keeps the links of the scene tree consistent while nodes are added, moved, switched and
 * searched. Ownership runs downwards through children_, while parent_ and world_ are plain back
 * pointers that addChild and setParent keep in step with it. Those two and setActive call on the
 * World to activate or deactivate a subtree once flags and links are in place. The searches and
 * recursive setters are depth-first walks that change no links.
 */
#include "platform/engine/Node.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

Node::Node(std::string name) : name_(std::move(name)) {}

// lifetime_ is destroyed after this body, so a Ref to this node still resolves while the
// destructors of its children and components run.
Node::~Node() {
    // Children first, then components, so a component's destructor still sees its node.
    children_.clear();
    components_.clear();
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->activeSelf_) return false;
    return true;
}

void Node::setName(std::string n) {
    // Setting the same name again returns early, so the World's tree version does not move.
    if (n == name_) return;
    name_ = std::move(n);
    if (world_) world_->treeChanged();
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    // With an inactive ancestor only the flag is stored, since the subtree's effective state stays
    // off either way. The flag then counts when the ancestor is switched on.
    const bool parentActive = !parent_ || parent_->activeInHierarchy();
    activeSelf_ = active;
    if (!world_ || !parentActive || destroyed_) return;
    if (active) world_->activate(*this);
    else world_->deactivate(*this);
}

void Node::setLayerRecursive(int layer) {
    visitMutable([layer](Node& n) {
        n.layer_ = layer;
        return true;
    });
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

const Node* Node::topmost() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Hops from a copy's root to the object it was copied from, then to that object's root, until a
// root has no living origin. For a copy of a copy this takes two hops.
Node* Node::homeRoot() const {
    const Node* top = topmost();
    while (const Node* origin = top->copiedFrom_.get()) top = origin->topmost();
    return const_cast<Node*>(top);
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return int(i);
    return 0;
}

void Node::setWorldRecursive(World* w) {
    visitMutable([w](Node& n) {
        n.world_ = w;
        return true;
    });
}

Node* Node::addChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->transform_.setLocalPosition(raw->transform_.localPosition());  // new parent: world pose moved
    // The whole subtree gets its World before activation, so code run by activate already finds
    // world() set on each node.
    if (world_) {
        raw->setWorldRecursive(world_);
        if (raw->activeInHierarchy()) world_->activate(*raw);
    }
    return raw;
}

Node* Node::createChild(std::string name) { return addChild(Node::create(std::move(name))); }

void Node::setParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walking up from the new parent and meeting this node means the move would close a loop, and
    // every walk along parent_ would then never end.
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this) {
            log::error("setParent: " + path() + " cannot become a child of its own descendant");
            return;
        }
    // Pose and active state are read before any link changes, because both depend on the old
    // ancestors.
    const Vec3 pos = transform_.position();
    const Quat rot = transform_.rotation();
    const bool wasActive = activeInHierarchy();

    // Holds the node between its two owners; erasing the emptied slot from the old list then
    // destroys nothing.
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& c) { return c.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else if (world_) {
        auto& roots = world_->roots_;
        auto it = std::find_if(roots.begin(), roots.end(), [this](auto& c) { return c.get() == this; });
        if (it != roots.end()) {
            self = std::move(*it);
            roots.erase(it);
        }
    }
    if (!self) {
        log::error("setParent: " + path() + " is not owned by a parent or a scene");
        return;
    }
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(std::move(self));
    else if (world_) world_->roots_.push_back(std::move(self));
    if (worldPositionStays) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
    } else {
        transform_.setLocalPosition(transform_.localPosition());
    }
    if (world_) world_->treeChanged();
    World* w = newParent ? newParent->world_ : world_;
    if (w && w != world_) setWorldRecursive(w);
    const bool nowActive = activeInHierarchy();
    // Only a change of effective state is passed on: an active node moved under an inactive parent
    // is deactivated, one moved between two active parents is left running.
    if (world_ && wasActive != nowActive) {
        if (nowActive) world_->activate(*this);
        else world_->deactivate(*this);
    }
}

Node* Node::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// Takes one name per turn: "a/b" looks up "a", leaves "b", then finds no slash and takes the rest.
// An empty path gives this node itself, and a trailing slash is ignored.
Node* Node::findPath(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        n = n->findChild(part);
        if (!n) return nullptr;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::findDescendant(std::string_view name) const {
    if (name_ == name) return const_cast<Node*>(this);
    for (auto& c : children_)
        if (Node* f = c->findDescendant(name)) return f;
    return nullptr;
}

Node* Node::findDescendantWithTag(std::string_view tag) const {
    // An inactive node hides its whole subtree from the search. Ancestors of the starting node are
    // not checked.
    if (!activeSelf_) return nullptr;
    if (tag_ == tag) return const_cast<Node*>(this);
    for (auto& c : children_)
        if (Node* f = c->findDescendantWithTag(tag)) return f;
    return nullptr;
}

void Node::visit(const std::function<bool(const Node&)>& visitor) const {
    if (!visitor(*this)) return;
    // Walks by index and reads the size again each turn, so a child appended during the walk does
    // not invalidate it and is visited too.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->visit(visitor);
}

void Node::visitMutable(const std::function<bool(Node&)>& visitor) {
    if (!visitor(*this)) return;
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->visitMutable(visitor);
}

void Node::setSourceTemplate(const Template& t) { template_ = std::make_shared<const Template>(t); }

// Built from the leaf upwards: "Seat", then "Body/Seat", then "Car/Body/Seat".
std::string Node::path() const {
    std::string p = name_;
    for (const Node* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
    return p;
}

void Node::attach(std::unique_ptr<Behaviour> component) {
    Behaviour* raw = component.get();
    raw->node_ = this;
    components_.push_back(std::move(component));
    // getComponent also remembers misses, so without this a type looked up earlier could stay null
    // after being added.
    lookups_.clear();
    if (world_) world_->componentAdded(*raw);
}

}  // namespace dl
