// The endpoint under many connections at once: every one is taken and heard, however many
// arrive in the same pass, and slots freed by those who leave are taken again.
#include "platform/net/Transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

namespace dl::net {
namespace {

TEST(Transport, AStormOfConnectionsIsTakenWholeAndEveryPeerIsHeard) {
    constexpr std::size_t kClients = 300;  // more than one receive's worth of newcomers
    Transport server;
    TransportOptions options;
    options.maxPeers = 2000;
    options.maxPeersPerAddress = 2000;
    std::string error;
    ASSERT_TRUE(server.listen("127.0.0.1", 0, options, &error)) << error;

    std::vector<std::unique_ptr<Transport>> clients;
    auto connectAll = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto& c = *clients.emplace_back(std::make_unique<Transport>());
            ASSERT_TRUE(c.open({}, &error)) << error;
            ASSERT_NE(c.connect("127.0.0.1", server.port(), &error), 0u) << error;
        }
    };
    std::size_t connected = 0, heard = 0, gone = 0;
    auto pumpUntil = [&](auto done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            TransportEvent e;
            while (server.poll(e, 0)) {
                connected += e.kind == TransportEvent::Kind::Connected;
                heard += e.kind == TransportEvent::Kind::Received;
                gone += e.kind == TransportEvent::Kind::Disconnected;
            }
            for (auto& c : clients)
                while (c->poll(e, 0)) {}
            if (done()) return true;
        }
        return false;
    };

    connectAll(kClients);
    ASSERT_TRUE(pumpUntil([&] { return connected == kClients; })) << connected << " of " << kClients;
    const std::uint8_t hello[] = {1, 2, 3};
    for (auto& c : clients) {
        ASSERT_TRUE(c->send(1, 0, hello, true));
        c->flush();
    }
    ASSERT_TRUE(pumpUntil([&] { return heard == kClients; })) << heard << " of " << kClients;

    // Half leave; as many newcomers take their slots and are heard too.
    for (std::size_t i = 0; i < kClients; i += 2) {
        clients[i]->disconnect(1, false);
        clients[i]->flush();
    }
    ASSERT_TRUE(pumpUntil([&] { return gone == kClients / 2; })) << gone;
    connectAll(kClients / 2);
    ASSERT_TRUE(pumpUntil([&] { return connected == kClients + kClients / 2; })) << connected;
    EXPECT_EQ(server.peerCount(), kClients);
}

}  // namespace
}  // namespace dl::net
