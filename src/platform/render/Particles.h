#pragma once
// Short-lived looks thrown into the world: soft camera-facing quads (dust, spray, puffs) and a ring
// of decal strips on the ground (skid marks). Each pool is sized once, at set-up, and reuses its
// oldest slot when full, so a long ride never grows it and a steady frame allocates nothing. The
// renderer draws every enabled pool in one instanced call; node transforms do not move them.
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

namespace dl {

// Of a full pool, the share a quality level fills: fewer quads where pixels are dear.
float effectsShare(int qualityLevel);

class Particles : public Behaviour {
public:
    struct Particle {
        Vec3 position{0, 0, 0}, velocity{0, 0, 0};
        Vec4 color{1, 1, 1, 1};    // sRGB; alpha at birth, fading to nothing over its life
        float size = 0, grow = 0;  // radius in metres, and metres it widens a second
        float life = 0, age = 0;   // seconds; dead once age reaches life
    };

    float gravity = 0;  // of the world's 9.81 m/s², pulling the quads down (spray); negative lifts
    float drag = 1;     // share of its velocity a quad loses each second, 0..1 and more

    // The only allocation: the pool's slots. Clears what is in flight.
    void reserve(int capacity);
    int capacity() const { return int(slots_.size()); }
    int alive() const { return alive_; }
    // Into a free slot, else over the oldest; nothing without a pool.
    void emit(const Vec3& position, const Vec3& velocity, float size, float grow, float life, const Vec4& color);
    void clear();

    void frameTick() override;
    // The slots, dead ones included (age >= life).
    const std::vector<Particle>& slots() const { return slots_; }

private:
    std::vector<Particle> slots_;
    std::size_t next_ = 0;
    int alive_ = 0;
};

class SkidMarks : public Behaviour {
public:
    struct Mark {
        Vec3 from{0, 0, 0}, to{0, 0, 0}, normal{0, 1, 0};
        float width = 0, alpha = 0, age = 0;
    };

    Vec4 color{0.06f, 0.06f, 0.06f, 1};  // sRGB, alpha scaled by each mark's
    float fadeAfter = 20;                // seconds a mark stays whole
    float fadeTime = 6;                  // and then fades over

    void reserve(int capacity);
    int capacity() const { return int(marks_.size()); }
    // Marks still showing.
    int visible() const { return visible_; }
    // A strip from `from` to `to` lying on the surface of `normal`, over the oldest when full.
    void add(const Vec3& from, const Vec3& to, const Vec3& normal, float width, float alpha);
    void clear();

    void frameTick() override;
    const std::vector<Mark>& marks() const { return marks_; }
    // The fade a mark of this age draws with, 0..1.
    float fadeAt(float age) const;

private:
    std::vector<Mark> marks_;
    std::size_t next_ = 0;
    int visible_ = 0;
};

}  // namespace dl
