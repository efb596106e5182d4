#pragma once
// The "Menu" scene's panels on its canvas, one builder each, called in this order: the main panel
// "menn" and its tips and links, then the garage, settings, shop and maps screens, each opened by
// its button on the main panel and closed by its own back button. Every widget is named after the
// field that references it, so scripts press it by name.
#include <functional>
#include <memory>

namespace dl {

class Node;
class World;
class cameramenumov;
struct GameSettings;

// What Play does on a fresh profile: open the map cards. The maps screen, built later, sets it.
using OpenMaps = std::shared_ptr<std::function<void()>>;

// "menn" on the canvas: the title, the offline and online modes, "Play", "Quit" and the random
// room's button, locked until bought. The canvas carries the PauseMenu that Quit calls.
Node* buildMainPanel(Node& canvas, World& world, const OpenMaps& openMaps);
// The tips card and the legal and store links along the main panel's foot.
void addTipsAndLinks(Node& mainPanel, const GameSettings& settings);
// "bike": the garage over the showroom, with the pickers, the turn slider for `models`, the
// vehicle and rider tabs and the trick set-up; "garage" on the main panel opens it.
void buildGarageScreen(Node& canvas, Node& mainPanel, cameramenumov& camera, Node& models);
// "conf": the settings with their hints; "settings" opens it.
void buildSettingsScreen(Node& canvas, Node& mainPanel);
// "shopp": the shop and the prize wheel's window over it; "shop" opens it. Returns the shop's own
// panel, whose map offers the maps screen listens to.
Node* buildShopScreen(Node& canvas, Node& mainPanel);
// "estemenu": the map cards and the prompt to unlock more; "maps" opens it, as does `openMaps`.
void buildMapsScreen(Node& canvas, Node& mainPanel, Node& shopPanel, const OpenMaps& openMaps);

}  // namespace dl
