#include "content/scenes/UprightLayout.h"

#include "content/common/UiBuild.h"
#include "platform/engine/Node.h"
#include "platform/ui/widgets/Canvas.h"

namespace dl {

namespace {

constexpr Vec2 kTopLeft{0, 0}, kBottomLeft{0, 1}, kBottomRight{1, 1};

// Two columns of 470 with a 60 margin and gutter; rows from the middle of the screen down.
const uib::Upright kMainPanel[] = {
    {"menn/Title", {kTopLeft, kTopLeft, {60, 90}, {960, 160}}},
    {"menn/Subtitle", {kTopLeft, kTopLeft, {66, 235}, {960, 60}}},
    {"menn/Tips", {kTopLeft, kTopLeft, {60, 860}, {960, 110}}},
    {"menn/Offline", {kTopLeft, kTopLeft, {60, 990}, {470, 110}}},
    {"menn/Online", {kTopLeft, kTopLeft, {550, 990}, {470, 110}}},
    {"menn/Play", {kTopLeft, kTopLeft, {60, 1120}, {960, 170}}},
    {"menn/garage", {kTopLeft, kTopLeft, {60, 1310}, {470, 120}}},
    {"menn/maps", {kTopLeft, kTopLeft, {550, 1310}, {470, 120}}},
    {"menn/settings", {kTopLeft, kTopLeft, {60, 1450}, {470, 120}}},
    {"menn/shop", {kTopLeft, kTopLeft, {550, 1450}, {470, 120}}},
    {"menn/RandomRoom", {kTopLeft, kTopLeft, {60, 1590}, {470, 100}}},
    {"menn/RandomRoomLocked", {kTopLeft, kTopLeft, {60, 1590}, {470, 100}}},
    {"menn/Quit", {kTopLeft, kTopLeft, {550, 1590}, {470, 100}}},
    {"menn/store", {kTopLeft, kTopLeft, {60, 1750}, {300, 90}}},
    {"menn/pp", {kTopLeft, kTopLeft, {390, 1750}, {300, 90}}},
    {"menn/eula", {kTopLeft, kTopLeft, {720, 1750}, {300, 90}}},
};

// The showroom fills the top half; the pickers' column stands bottom left, the tabs, the turn
// slider and the way back at its right.
const uib::Upright kGarage[] = {
    {"bike/garage pickers/menubike", {kBottomLeft, kBottomLeft, {40, -40}, {620, 800}}},
    {"bike/garage pickers/menurider", {kBottomLeft, kBottomLeft, {40, -40}, {620, 930}}},
    {"bike/menusetup", {kBottomLeft, kBottomLeft, {40, -160}, {620, 560}}},
    {"bike/vehicletab", {kBottomRight, kBottomRight, {-40, -420}, {340, 96}}},
    {"bike/ridertab", {kBottomRight, kBottomRight, {-40, -300}, {340, 96}}},
    {"bike/turnslider", {kBottomRight, kBottomRight, {-40, -170}, {340, 70}}},
    {"bike/closegarage", {kBottomRight, kBottomRight, {-40, -40}, {340, 100}}},
};

// The frame sits low, its buttons a thumb's reach from the bottom edge.
constexpr Vec2 kFoot{0.5f, 1}, kTopCentre{0.5f, 0};
const uib::Upright kPause[] = {
    {"PausePanel/Frame", {kFoot, kFoot, {0, -60}, {900, 880}}},
    {"PausePanel/Title", {kFoot, kTopCentre, {0, -920}, {800, 120}}},
    {"PausePanel/resume", {kFoot, kTopCentre, {0, -780}, {760, 130}}},
    {"PausePanel/restart", {kFoot, kTopCentre, {0, -610}, {760, 130}}},
    {"PausePanel/menu", {kFoot, kTopCentre, {0, -440}, {760, 130}}},
    {"PausePanel/quit", {kFoot, kTopCentre, {0, -270}, {760, 130}}},
};
// A ride with a way back has a fifth button, second from the top: the frame grows up for it.
const uib::Upright kPauseWayBack[] = {
    {"PausePanel/Frame", {kFoot, kFoot, {0, -60}, {900, 1050}}},
    {"PausePanel/Title", {kFoot, kTopCentre, {0, -1090}, {800, 120}}},
    {"PausePanel/resume", {kFoot, kTopCentre, {0, -950}, {760, 130}}},
    {"PausePanel/totrack", {kFoot, kTopCentre, {0, -780}, {760, 130}}},
};

}  // namespace

std::vector<std::string> layOutMenuUpright(Node& menuCanvas) {
    std::vector<std::string> missing = uib::layOutUpright(menuCanvas, kMainPanel);
    for (std::string& m : uib::layOutUpright(menuCanvas, kGarage)) missing.push_back(std::move(m));
    if (auto* c = menuCanvas.getComponent<Canvas>())
        for (const char* name : {"conf", "shopp", "estemenu"})
            if (Node* n = menuCanvas.findChild(name)) c->landscapeOnly.emplace_back(n);
    return missing;
}

std::vector<std::string> layOutPauseUpright(Node& pauseCanvas) {
    std::vector<std::string> missing = uib::layOutUpright(pauseCanvas, kPause);
    if (pauseCanvas.findPath("PausePanel/totrack"))
        for (std::string& m : uib::layOutUpright(pauseCanvas, kPauseWayBack)) missing.push_back(std::move(m));
    return missing;
}

}  // namespace dl
