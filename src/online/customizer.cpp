/*
 * Walks one table pairing record keys with profile keys, copies each stored value into a property
 * table and hands that to the room service. The profile is read afresh on each activation, so a
 * later change goes out only with the next one.
 */
#include "online/customizer.h"

#include "platform/engine/World.h"
#include "platform/net/RoomService.h"

namespace dl {

namespace k = profile::keys;

const std::array<customizer::RecordKey, 18> customizer::record{{
    {"Material", k::numcol},
    {"Ruedas", k::numtire},
    {"Casco", k::hnumcol},
    {"Gafas", k::hnumcolgss},
    {"Plastic", k::stconumpl},
    {"Chasis", k::stconum},
    {"Colscut", k::scutcnu},
    {"Quad", k::quanum},
    {"Pitbike", k::pbnum},
    {"Sport", k::sportnum},
    {"Gloves", k::glovnum},
    {"Kart", k::kartcolor},
    {"Rv", k::rv},
    {"Gv", k::gv},
    {"Bv", k::bv},
    {"Rvh", k::rvh},
    {"Gvh", k::gvh},
    {"Bvh", k::bvh},
}};

void customizer::onEnable() { publish(); }

void customizer::publish() {
    const ProfileStore& store = world().profile();
    for (const RecordKey& r : record) {
        std::visit(
            [&](const auto& source) {
                // The branch keeps each value's type: integers go in as 32-bit, the rest as the
                // float they are, because readOwnerRecord rejects a key of another type.
                if constexpr (std::is_same_v<std::decay_t<decltype(source)>, profile::IntKey>)
                    hash[std::string(r.key)] = static_cast<std::int32_t>(source.get(store));
                else hash[std::string(r.key)] = source.get(store);
            },
            r.source);
    }
    if (auto* service = world().service<net::RoomService>()) service->setLocalProperties(hash);
}

void customizer::OpenChatGroup() {
    // With no opener set or an empty address the button does nothing.
    if (world().openUrl && !chatGroupUrl.empty()) world().openUrl(chatGroupUrl);
}

}  // namespace dl
