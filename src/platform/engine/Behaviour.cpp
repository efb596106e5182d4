#include "platform/engine/Behaviour.h"

#include <typeinfo>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/World.h"

namespace dl {

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("timed sequence stopped by an exception: ") + e.what());
    } catch (...) {
        log::error("timed sequence stopped by an exception");
    }
}

Behaviour::~Behaviour() { sequences_.clear(); }

Transform& Behaviour::transform() const { return node_->transform(); }

World& Behaviour::world() const { return *node_->world(); }

bool Behaviour::hasWorld() const { return node_ && node_->world(); }

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && node_ && node_->world() && !destroyed_ && node_->activeInHierarchy();
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!node_ || !node_->world() || destroyed_ || !node_->activeInHierarchy()) return;
    if (enabled) node_->world()->enableBehaviour(*this);
    else node_->world()->disableBehaviour(*this);
}

void Behaviour::startSequence(Sequence sequence) {
    if (sequence.done()) return;  // ran to the end without waiting
    if (!isActiveAndEnabled() && !(node_ && node_->world() && node_->activeInHierarchy())) {
        log::warning("timed sequence not started: " + describe() + " is inactive");
        return;
    }
    // Most behaviours never start one; those that do keep a little room, so a second in flight
    // (a gear change while another runs) needs nothing new.
    if (sequences_.capacity() == 0) sequences_.reserve(4);
    sequences_.push_back(std::move(sequence));
    node_->world()->sequencesStarted(*this);
}

void Behaviour::stopAllSequences() {
    if (running_) {
        // The running one goes when it next suspends; the rest now.
        stopRequested_ = true;
        for (auto& s : sequences_)
            if (s.handle() != running_) s.reset();
        return;
    }
    sequences_.clear();
}

int Behaviour::runningSequences() const {
    int n = 0;
    for (auto& s : sequences_)
        if (!s.done()) ++n;
    return n;
}

WaitSeconds Behaviour::waitSeconds(float seconds) const {
    const Time& t = node_->world()->time();
    return WaitSeconds{t.time + double(seconds), t.frameCount};
}

NextFrame Behaviour::nextFrame() const { return NextFrame{node_->world()->time().frameCount}; }

std::string Behaviour::describe() const {
    std::string type = typeid(*this).name();
    // Strip the mangled length prefix / namespace for readable logs.
    const auto pos = type.find_last_of("0123456789");
    if (pos != std::string::npos && pos + 1 < type.size()) type = type.substr(pos + 1);
    if (!type.empty() && type.back() == 'E') type.pop_back();
    return (node_ ? node_->path() : std::string("?")) + "/" + type;
}

}  // namespace dl
