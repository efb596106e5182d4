#pragma once
// Portrait placements (1080 × 1920 reference) for the menu, the garage and the ride's pause panel:
// the showroom and the titles up top, every button in the bottom half under the thumbs.
#include <string>
#include <vector>

namespace dl {

class Node;

// On the built "MenuCanvas"; the settings, shop and maps screens stay landscape screens. Gives back
// the paths that named no widget.
std::vector<std::string> layOutMenuUpright(Node& menuCanvas);
// On the built "PauseCanvas".
std::vector<std::string> layOutPauseUpright(Node& pauseCanvas);

}  // namespace dl
