#pragma once
// The desktop's browser for openInBrowser (ui/Browser.h), through SDL.
namespace dl {

class World;

void useSystemBrowser(World& world);

}  // namespace dl
