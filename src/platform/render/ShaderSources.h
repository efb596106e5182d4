#pragma once
// GLSL sources of the renderer's programs. The sky's colour function is shared by the lit
// surfaces (for their fog) and the sky itself, so kSkyCommon goes in front of both, after a
// version line.

namespace dl::shaders {

extern const char* const kLitVs;
// Merged models: every copy's pieces posed and coloured from the copies' texture.
extern const char* const kModelVs;
extern const char* const kModelShadowVs;
extern const char* const kSkyCommon;
extern const char* const kLitFs;
extern const char* const kShadowVs;
extern const char* const kShadowFs;
extern const char* const kFullscreenVs;
extern const char* const kSkyFs;
extern const char* const kTonemapFs;
extern const char* const kTextVs;
extern const char* const kTextFs;

}  // namespace dl::shaders
