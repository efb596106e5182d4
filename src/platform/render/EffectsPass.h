#pragma once
// The effect pools' pass (Particles.h), private to platform/render: every pool's quads and every
// skid mark packed into one instance buffer and drawn in one call, blended over the scene with the
// depth test on and depth writes off, lit by the sun and sky and fogged as surfaces are.
#include <epoxy/gl.h>

#include <vector>

#include "platform/render/RendererInternal.h"

namespace dl {

class Particles;
class SkidMarks;

class EffectsPass {
public:
    // False (logged) when its program does not build; the pass then draws nothing.
    bool init();
    ~EffectsPass();

    // The pools found this frame (the renderer's collect fills them).
    std::vector<Particles*> pools;
    std::vector<SkidMarks*> skids;

    // This frame's quads into the instance data, facing a camera looking along `camFwd`; how many.
    int pack(const Vec3& camFwd);
    Program& program() { return program_; }
    // Draws the packed quads into the bound target with the program in use, its uniforms set.
    void submit(int count, GLenum nearer);

private:
    Program program_;
    GLuint vao_ = 0, vbo_ = 0;
    GLsizeiptr bufferBytes_ = 0;
    std::vector<float> data_;  // grown to the pools' sizes once, then reused
};

}  // namespace dl
