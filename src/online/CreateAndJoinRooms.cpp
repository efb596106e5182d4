/*
 * Turns the lobby's fields and buttons into requests to the room service. Creating and joining
 * only send the request; the scene changes later, when the service calls onJoinedRoom, so this
 * object stays registered as a listener from awake to onDestroy.
 */
#include "online/CreateAndJoinRooms.h"

#include <charconv>
#include <cstdint>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace dl {

namespace {
// A whole decimal number with an optional sign that fits 32 bits, and nothing else.
bool parseDecimal(const std::string& text, std::int32_t& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a minus sign but no plus, so the plus is skipped by hand; the test after it
    // keeps "+-5" from passing as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return false;
    }
    auto [end, ec] = std::from_chars(first, last, out);
    // Parsing stops at the first unusable character, so "12a" fails on end, and a number too big
    // for 32 bits fails on ec.
    return first != last && ec == std::errc() && end == last;
}
}  // namespace

void CreateAndJoinRooms::awake() {
    service_ = world().service<net::RoomService>();
    // Registered before the field check, so a join is still heard when maxinput is missing.
    if (service_) service_->addListener(this);
    if (!maxinput) return missing_.report(*this, "maxinput");
    maxinput->setText("50");
}

void CreateAndJoinRooms::onDestroy() {
    if (service_) service_->removeListener(this);
}

bool CreateAndJoinRooms::roomOptions(const std::string& capacity, bool isPrivate, net::RoomOptions& out) {
    std::int32_t players = 0;
    // Refused text leaves out untouched.
    if (!parseDecimal(capacity, players)) return false;
    out = {};
    out.visible = !isPrivate;
    out.open = true;
    // Widened to 64 bits so that taking one from the smallest 32-bit value cannot overflow; the
    // last cast keeps the low 8 bits, so "300" gives 299 - 256 = 43.
    out.maxPlayers = static_cast<std::uint8_t>(static_cast<std::int64_t>(players) - 1);
    out.playerTtlMs = 0;
    out.emptyRoomTtlMs = 0;
    out.cleanupCacheOnLeave = true;
    out.echoProperties = true;
    return true;
}

void CreateAndJoinRooms::Create() { CreateCustomRoom(); }

void CreateAndJoinRooms::CreateCustomRoom() {
    if (!maxinput) return missing_.report(*this, "maxinput");
    if (!joinInput) return missing_.report(*this, "joinInput");
    net::RoomOptions options;
    // Without a privrom toggle the room is created visible.
    if (!roomOptions(maxinput->text, privrom && privrom->isOn, options)) {
        // The text is the player's own typing, not a secret; it says what was refused.
        log::error(describe() + ": the room capacity \"" + maxinput->text + "\" is not a decimal integer");
        return;
    }
    if (service_) service_->createRoom(joinInput->text, options);
}

void CreateAndJoinRooms::JoinRoom() {
    if (!joinInput) return missing_.report(*this, "joinInput");
    if (service_) service_->joinRoom(joinInput->text);
}

void CreateAndJoinRooms::JoinRandom() {
    if (service_) service_->joinRandomRoom();
}

void CreateAndJoinRooms::JoinRoomInList(const std::string& RoomName) {
    if (service_) service_->joinRoom(RoomName);
}

void CreateAndJoinRooms::onJoinedRoom() {
    if (service_) service_->loadLevel("Online");
}

}  // namespace dl
