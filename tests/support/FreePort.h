#pragma once
// A loopback port free a moment ago, for a room service that must never answer or a server a
// test starts itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "server/RoomServer.h"

namespace dl::test {

inline std::uint16_t freePort() {
    server::ServerSettings s;
    s.port = 0;
    server::RoomServer probe(s);
    std::string error;
    EXPECT_TRUE(probe.start(&error)) << error;
    return probe.port();
}

}  // namespace dl::test
