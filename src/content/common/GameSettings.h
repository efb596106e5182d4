#pragma once
// The game's settings, as opposed to the player's choices (those are the profile's): the
// advertising application key and rewarded-video unit id, how the house ads behave, the
// outside web pages the game opens, and where the room service is. They
// come from content/settings.json; each may be overridden by a "NAME=VALUE" line (the command
// line's --setting), NAME being the file's path to it ("ads.appKey"). Keys are never logged:
// a refused value is described, not repeated.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdsService.h"

namespace dl {

// Outside web pages the menu's links open.
struct LinkSettings {
    std::string privacyPolicy = "https://dirtline.example/privacy";
    std::string endUserTerms = "https://dirtline.example/terms";
    std::string storeIos = "https://dirtline.example/companion/ios";
    std::string storeOther = "https://dirtline.example/companion";
};

struct RoomsSettings {
    std::string server;  // host:port; empty: the local room service on loopback
    std::string appId;
    std::string region;
    // The local service's port: the first game to go online serves on it, the others connect.
    std::uint16_t localPort = 5056;
};

struct OnlineSettings {
    std::string chatGroupUrl = "https://dirtline.example/chat-group";  // the players' chat group invite page
};

struct GameSettings {
    AdsSettings ads;
    LinkSettings links;
    RoomsSettings rooms;
    OnlineSettings online;
};

// Reads a settings file over `out`; members the file leaves out keep their values. False with
// `error` = "<field>: <reason>" (the file's name not included) when it does not parse or check.
bool readGameSettings(const std::filesystem::path& file, GameSettings& out, std::string& error);
// One "NAME=VALUE" override; false with `error` saying why.
bool applyGameSetting(std::string_view line, GameSettings& out, std::string& error);
// content/settings.json, then the overrides. A file or an override that is refused is logged as
// "<file or --setting>: <field>: <reason>" and leaves the values before it.
GameSettings loadGameSettings(const std::vector<std::string>& overrides = {});

}  // namespace dl
