#pragma once
// Publishes the player's garage choices as the appearance record, eighteen typed custom player
// properties, every time it activates. It sits in a scene shown before a room is joined: the
// service keeps the properties on the local player and the join carries them into the room, so
// every client holds them before the player's vehicle copy is made.
#include <array>
#include <string>
#include <variant>

#include "platform/engine/Behaviour.h"
#include "platform/net/Wire.h"
#include "profile/ProfileKeys.h"

namespace dl {

class customizer : public Behaviour {
public:
    net::PropertyTable hash;
    // The players' chat group invite page (a setting).
    std::string chatGroupUrl;

    struct RecordKey {
        std::string_view key;
        std::variant<profile::IntKey, profile::FloatKey> source;
    };
    // The record's keys in publishing order, each with the profile key it comes from.
    static const std::array<RecordKey, 18> record;

    void onEnable() override;
    // Button: opens the chat group's invite page in the system browser.
    void OpenChatGroup();

private:
    void publish();
};

}  // namespace dl
