#pragma once
// A behaviour whose scene reference is missing stops the operation that meets it and says so in
// the log, once per field: a tick that meets the same gap every frame logs it the first time only,
// and a second, different gap on the same object still gets its line.
#include <string>
#include <string_view>
#include <vector>

namespace dl {

class Behaviour;

class MissingReference {
public:
    // Returns ok; when it is false, logs "node/Class: what" unless this `what` was logged already.
    bool check(bool ok, const Behaviour& owner, std::string_view what);
    // Logs "node/Class: <field> is not set", once per field.
    void report(const Behaviour& owner, std::string_view field);

private:
    bool first(std::string_view what);
    std::vector<std::string> logged_;
};

}  // namespace dl
