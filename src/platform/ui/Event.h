#pragma once
// The handler lists widgets notify (a click, a new value), bound to game operations.
#include <functional>
#include <vector>

namespace dl {

// A list of handlers a widget calls: bind a game operation with add([this] { Changecam(); }).
template <class... Args>
class Event {
public:
    // Binds a handler; handlers run in the order they were added.
    void add(std::function<void(Args...)> f) { handlers_.push_back(std::move(f)); }
    void clear() { handlers_.clear(); }
    // Calls every handler bound when the call began, even if one of them rebinds the event.
    void invoke(Args... args) const {
        auto copy = handlers_;  // a handler may rebind the event
        for (auto& h : copy) h(args...);
    }
    // Whether no handler is bound.
    bool empty() const { return handlers_.empty(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

}  // namespace dl
