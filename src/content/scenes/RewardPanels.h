#pragma once
// The menu's shop, prize-wheel and settings panels, and what a ride scene carries of the
// settings. Each panel is built complete and wired (behaviours, their fields, the widgets' change
// and click bindings); every widget a behaviour refers to is named after that field ("bttick",
// "spsm", "dropdownqua"), so scripts press and select them by name. Each builder returns the
// panel's root, placed under `parent` by its top-left corner; the menu decides where and when
// each shows.
#include <vector>

#include "platform/ads/HouseAds.h"

namespace dl {

class Node;
class World;

// "ShopPanel": the balance label "txttik" and the eight ticket offers with their prices.
Node* buildShopPanel(Node& parent);
// "WheelPanel": the balance "wheeltickets", the wheel "spsm" of nine slices (1, 4 and 7 a
// ticket each), the watch-video button "botonanun" (hidden until the advertising service
// starts), its loading overlay "loadcanv", and the wheel's tick and win sounds.
Node* buildWheelPanel(Node& parent);
// "SettingsPanel": quality, frame-rate counter (dropdown and toggle), volume, steering controls,
// engine stroke, and the statistics panel "StatsPanel" with its text "txt"; over them the
// desktop's pages and their tabs (DesktopSettings.h). Beside it, on the root of `parent`'s tree,
// "SettingsAppliers" applies the stored level and volume (and keeps the slider's SoundManager)
// from the scene's start.
Node* buildSettingsPanel(Node& parent);
// "SettingsCanvas" of a ride: its settings appliers, and the button "settings" (top left, beside
// the pause button) that opens and closes a narrow "SettingsPanel" of the same rows (no room
// statistics) on the right, with "closesettings", so the ride shows beside it.
Node* buildRideSettings(World& world);
// What a scene without the settings panel needs: the stored quality, volumes and frame-rate
// target applied on start, and the frame-rate counter "fpsobject" (top right) shown by
// "numswfps".
Node* addSettingsAppliers(Node& parent);

// Every scene then applies the stored quality and volume from its first frame, before any
// settings panel is opened: the ride and the menu carry their appliers, any other scene gets
// addSettingsAppliers on a canvas "SettingsCanvas" of its own.
void applySettingsInEveryScene(World& world);

// The house ads: a card for each of the game's features.
std::vector<HouseAdCard> houseAdCards();

}  // namespace dl
