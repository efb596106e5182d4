// The effect pools' bookkeeping and motion; drawing them is EffectsPass.cpp's.
#include "platform/render/Particles.h"

#include <algorithm>

#include "platform/engine/World.h"

namespace dl {

float effectsShare(int qualityLevel) {
    if (qualityLevel <= 0) return 0.35f;
    if (qualityLevel == 1) return 0.7f;
    return 1.0f;
}

void Particles::reserve(int capacity) {
    // Assigning instead of resizing puts every slot back to age 0 and life 0, which counts as
    // dead. A negative capacity gives an empty pool.
    slots_.assign(std::size_t(std::max(capacity, 0)), Particle{});
    next_ = 0;
    alive_ = 0;
}

void Particles::clear() {
    // A slot is dead once age reaches life, so both at 0 free it while its memory stays.
    for (Particle& p : slots_) p.age = p.life = 0;
    alive_ = 0;
}

void Particles::emit(const Vec3& position, const Vec3& velocity, float size, float grow, float life,
                     const Vec4& color) {
    // Written as !(life > 0) so that a NaN life is turned away along with zero and negative ones.
    if (slots_.empty() || !(life > 0)) return;
    // A free slot near the cursor first: the oldest is overwritten only when all are flying.
    std::size_t at = next_;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        const std::size_t i = (next_ + k) % slots_.size();
        if (slots_[i].age >= slots_[i].life) {
            at = i;
            break;
        }
    }
    Particle& p = slots_[at];
    // Taking over a live slot swaps one flying quad for another, so the count rises only for a
    // dead one.
    if (p.age >= p.life) ++alive_;
    p = {position, velocity, color, size, grow, life, 0};
    next_ = (at + 1) % slots_.size();
}

void Particles::frameTick() {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    // The floor at 0 keeps a long frame from reversing the velocity: drag 4 with dt 0.5 would give
    // -1.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    const Vec3 pull{0, -9.81f * gravity * dt, 0};
    int alive = 0;
    for (Particle& p : slots_) {
        if (p.age >= p.life) continue;
        p.age += dt;
        p.velocity = p.velocity * keep + pull;
        p.position += p.velocity * dt;
        p.size += p.grow * dt;
        if (p.age < p.life) ++alive;
    }
    alive_ = alive;
}

void SkidMarks::reserve(int capacity) {
    marks_.assign(std::size_t(std::max(capacity, 0)), Mark{});
    next_ = 0;
    visible_ = 0;
}

void SkidMarks::clear() {
    for (Mark& m : marks_) m.alpha = 0;
    visible_ = 0;
}

void SkidMarks::add(const Vec3& from, const Vec3& to, const Vec3& normal, float width, float alpha) {
    if (marks_.empty() || !(alpha > 0)) return;
    // No search as in emit: all marks share one lifetime, so the slot at the cursor is the first
    // to run out.
    Mark& m = marks_[next_];
    if (m.alpha <= 0) ++visible_;
    m = {from, to, normal, width, std::min(alpha, 1.0f), 0};
    next_ = (next_ + 1) % marks_.size();
}

float SkidMarks::fadeAt(float age) const {
    // With the defaults a mark aged 23 s is 3 s into its 6 s fade and gives 0.5. A fadeTime of 0
    // drops it right after fadeAfter.
    if (age <= fadeAfter) return 1;
    return fadeTime > 0 ? std::clamp(1 - (age - fadeAfter) / fadeTime, 0.0f, 1.0f) : 0.0f;
}

void SkidMarks::frameTick() {
    const float dt = world().time().deltaTime;
    int visible = 0;
    for (Mark& m : marks_) {
        if (m.alpha <= 0) continue;
        m.age += dt;
        if (fadeAt(m.age) > 0) ++visible;
        else m.alpha = 0;
    }
    visible_ = visible;
}

}  // namespace dl
