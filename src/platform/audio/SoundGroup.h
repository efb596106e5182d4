#pragma once
// What a sound is, for the volume the player sets for each kind under the master volume.
namespace dl {

enum class SoundGroup { Effects, Engine, Interface };
inline constexpr int kSoundGroupCount = 3;

}  // namespace dl
