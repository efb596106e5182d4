#include "content/scenes/UprightLayout.h"

#include <span>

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

// The settings panel the screen's width, its tabs across the top and the rows in one column under
// them; the pages cover the rows as in landscape. BACK at the foot, under the thumbs.
constexpr uib::Place row(float y, bool widget) {
    return widget ? uib::Place{kTopLeft, kTopLeft, {480, y}, {520, 80}}
                  : uib::Place{kTopLeft, kTopLeft, {40, y}, {420, 80}};
}
constexpr uib::Place kBackAtFoot{kFoot, kFoot, {0, -40}, {1000, 130}},
    kPage{kTopLeft, kTopLeft, {0, 260}, {1040, 1320}};
const uib::Upright kSettings[] = {
    {"conf/closeconf", kBackAtFoot},
    {"conf/SettingsPanel", {kTopLeft, kTopLeft, {20, 140}, {1040, 1580}}},
    {"conf/SettingsPanel/generaltab", {kTopLeft, kTopLeft, {30, 140}, {230, 100}}},
    {"conf/SettingsPanel/controlstab", {kTopLeft, kTopLeft, {280, 140}, {230, 100}}},
    {"conf/SettingsPanel/displaytab", {kTopLeft, kTopLeft, {530, 140}, {230, 100}}},
    {"conf/SettingsPanel/soundtab", {kTopLeft, kTopLeft, {780, 140}, {230, 100}}},
    {"conf/SettingsPanel/dropdownquaLabel", row(290, false)},
    {"conf/SettingsPanel/dropdownqua", row(290, true)},
    {"conf/SettingsPanel/dropdownsfLabel", row(410, false)},
    {"conf/SettingsPanel/dropdownsf", row(410, true)},
    {"conf/SettingsPanel/toogle", row(530, true)},
    {"conf/SettingsPanel/volumeSliderLabel", row(650, false)},
    {"conf/SettingsPanel/volumeSlider", row(650, true)},
    {"conf/SettingsPanel/dropdowncttLabel", row(770, false)},
    {"conf/SettingsPanel/dropdownctt", row(770, true)},
    {"conf/SettingsPanel/dropdownstrokLabel", row(890, false)},
    {"conf/SettingsPanel/dropdownstrok", row(890, true)},
    {"conf/SettingsPanel/StatsPanel", {kTopLeft, kTopLeft, {40, 1010}, {960, 520}}},
    {"conf/SettingsPanel/controlspage", kPage},
    {"conf/SettingsPanel/displaypage", kPage},
    {"conf/SettingsPanel/soundpage", kPage},
    {"conf/SettingsPanel/displaypage/displayHint", {kTopLeft, kTopLeft, {40, 420}, {960, 130}}},
    {"conf/SettingsPanel/soundpage/soundHint", {kTopLeft, kTopLeft, {40, 400}, {960, 130}}},
};

// The shop's offers in one column down the panel (placed as they are built), the wheel's window
// over it; under them the wheel's button and the news of the first offer, BACK at the foot.
constexpr uib::Place kShopWindow{kTopLeft, kTopLeft, {20, 40}, {1040, 1240}};
const uib::Upright kShop[] = {
    {"shopp/closeshop", kBackAtFoot},
    {"shopp/ShopPanel", kShopWindow},
    {"shopp/WheelPanel", kShopWindow},
    {"shopp/spin", {kTopLeft, kTopLeft, {40, 1310}, {1000, 130}}},
    {"shopp/NewKinds", {kTopLeft, kTopLeft, {40, 1470}, {1000, 130}}},
};

}  // namespace

std::vector<std::string> layOutMenuUpright(Node& menuCanvas) {
    std::vector<std::string> missing;
    using Table = std::span<const uib::Upright>;
    for (Table table : {Table(kMainPanel), Table(kGarage), Table(kSettings), Table(kShop)})
        for (std::string& m : uib::layOutUpright(menuCanvas, table)) missing.push_back(std::move(m));
    if (auto* c = menuCanvas.getComponent<Canvas>())
        if (Node* n = menuCanvas.findChild("estemenu")) c->landscapeOnly.emplace_back(n);
    return missing;
}

std::vector<std::string> layOutPauseUpright(Node& pauseCanvas) {
    std::vector<std::string> missing = uib::layOutUpright(pauseCanvas, kPause);
    if (pauseCanvas.findPath("PausePanel/totrack"))
        for (std::string& m : uib::layOutUpright(pauseCanvas, kPauseWayBack)) missing.push_back(std::move(m));
    return missing;
}

}  // namespace dl
