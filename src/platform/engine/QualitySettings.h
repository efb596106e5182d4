#pragma once
// The graphics quality levels, by index into a list of names. Setting a level stores it in the
// World's qualityLevel, which the renderer reads every frame for its shadows, smoothing, draw
// distance and resolution (forQuality in platform/render), so a change shows on the next frame; a
// renderer with levels of its own may install another service in its place.
#include <string>
#include <vector>

namespace dl {

class World;

class QualitySettings {
public:
    static constexpr int kDefaultLevel = 2;

    explicit QualitySettings(World& world) : world_(world) {}
    virtual ~QualitySettings() = default;

    // The World's, made on first use.
    static QualitySettings& of(World& world);

    // Low, Medium, High, Ultra.
    static const std::vector<std::string>& standardLevels();
    // Lowest first; a level is an index into this list.
    virtual const std::vector<std::string>& levelNames() const { return standardLevels(); }
    // The World's qualityLevel as it stands (a direct write to that field is not clamped).
    int level() const;
    // Kept within the list.
    virtual void setLevel(int level);

protected:
    World& world_;
};

}  // namespace dl
