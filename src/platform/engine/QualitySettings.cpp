/*
 * Keeps the chosen level as an index in the World and reaches it through a service that of()
 * creates when the World has none.
 */
#include "platform/engine/QualitySettings.h"

#include <algorithm>
#include <memory>

#include "platform/engine/World.h"

namespace dl {

QualitySettings& QualitySettings::of(World& world) {
    if (auto* q = world.service<QualitySettings>()) return *q;
    return *world.ownService(std::make_unique<QualitySettings>(world));
}

const std::vector<std::string>& QualitySettings::standardLevels() {
    static const std::vector<std::string> names{"Low", "Medium", "High", "Ultra"};
    return names;
}

int QualitySettings::level() const { return world_.qualityLevel; }

void QualitySettings::setLevel(int level) {
    // With the four standard names, 7 becomes 3 and -1 becomes 0.
    world_.qualityLevel = std::clamp(level, 0, static_cast<int>(levelNames().size()) - 1);
}

}  // namespace dl
