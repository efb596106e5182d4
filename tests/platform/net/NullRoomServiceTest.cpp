/*
 * Checks that the null room service turns down each request with a plain false, zero or empty
 * answer and stays disconnected, while still keeping the local player's details.
 */
#include "platform/net/RoomService.h"

#include <gtest/gtest.h>

namespace dl::net {
namespace {

TEST(NullRoomService, RefusesEverythingAndReportsNotConnected) {
    NullRoomService none;
    RoomSettings rs;
    EXPECT_FALSE(none.connect(rs));
    // Pumping after the refused connect must not change the state either.
    none.service();
    EXPECT_EQ(none.state(), ConnectionState::Disconnected);
    EXPECT_FALSE(none.isConnected());
    EXPECT_FALSE(none.createRoom("x", {}));
    EXPECT_FALSE(none.joinRandomRoom());
    // Here 0 is the answer when no object was made.
    EXPECT_EQ(none.instantiate("SMX", Vec3(0), Quat(1, 0, 0, 0)), 0u);
    EXPECT_FALSE(none.call(1, "SendMessage", Writer{}, CallTarget::All));
    EXPECT_TRUE(none.players().empty());
    EXPECT_EQ(none.statistics().playersConnected, 0);
    // The local player's name and properties are kept for the next connection.
    none.setNickname("Ana");
    none.setLocalProperties({{"Casco", std::int32_t{1}}});
    EXPECT_EQ(none.localPlayer().nickname, "Ana");
    EXPECT_EQ(none.localPlayer().properties.size(), 1u);
}

}  // namespace
}  // namespace dl::net
