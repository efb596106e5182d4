#pragma once
// Portrait placements (1080 × 1920 reference) for the menu, the garage, the settings, the shop and
// the ride's pause panel: the showroom and the titles up top, the main buttons under the thumbs.
#include <string>
#include <vector>

namespace dl {

class Node;

// On the built "MenuCanvas"; the maps screen stays a landscape screen. Gives back the paths that
// named no widget.
std::vector<std::string> layOutMenuUpright(Node& menuCanvas);
// On the built "PauseCanvas".
std::vector<std::string> layOutPauseUpright(Node& pauseCanvas);

}  // namespace dl
