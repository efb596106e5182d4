#pragma once
#include <functional>
#include <vector>

namespace dl {

// A list of handlers a widget calls: bind a game operation with add([this] { Changecam(); }).
template <class... Args>
class Event {
public:
    void add(std::function<void(Args...)> f) { handlers_.push_back(std::move(f)); }
    void clear() { handlers_.clear(); }
    void invoke(Args... args) const {
        auto copy = handlers_;  // a handler may rebind the event
        for (auto& h : copy) h(args...);
    }
    bool empty() const { return handlers_.empty(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

}  // namespace dl
