#pragma once
// The desktop's browser for openInBrowser (ui/Browser.h), through SDL.
namespace dl {

class World;

// Sets the World's openUrl to open addresses in the desktop's browser; a failure is logged.
void useSystemBrowser(World& world);

}  // namespace dl
