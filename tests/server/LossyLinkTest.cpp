// Over a link that loses a tenth of the datagrams and delays the rest by 50 ± 20 ms, every
// reliable message still arrives, once and in order.
#include "LossyProxy.h"
#include "RoomFixture.h"

namespace dl::test {
namespace {

using LossyLinkTest = RoomFixture;

TEST_F(LossyLinkTest, ReliableTrafficArrivesWholeAndInOrder) {
    auto settings = testSettings();
    settings.peerTimeoutMs = 10000;
    startServer(settings);
    LossyProxy toA(server->port(), 0.10, 50, 20, 1), toB(server->port(), 0.10, 50, 20, 2);
    pumpAlso = [&] {
        toA.pump();
        toB.pump();
    };
    auto viaProxy = [](const LossyProxy& p) { return "127.0.0.1:" + std::to_string(p.port()); };
    auto& a = connect("0.1", "Ana", viaProxy(toA), 10000);
    auto& b = connect("0.1", "Bo", viaProxy(toB), 10000);
    create(a, "lossy");
    b.client.joinRoom("lossy");
    ASSERT_TRUE(pumpUntil([&] { return b.client.inRoom() && a.client.players().size() == 2; }, 10000));

    constexpr ObjectId kChat = 5;
    std::vector<std::string> got;
    ObjectHandlers h;
    h.call = [&](std::string_view, Reader& args, ActorId) {
        std::string line;
        if (args.readString(line)) got.push_back(line);
    };
    b.client.attach(kChat, h);
    const int kLines = 200;
    std::vector<std::string> sent;
    for (int i = 0; i < kLines; ++i) {
        sent.push_back("<b>Ana:</b>line " + std::to_string(i));
        Writer args;
        args.writeString(sent.back());
        a.client.call(kChat, "SendMessage", args, CallTarget::All);
        if (i % 10 == 9) pumpFor(20);  // spread over several sends, as a chat would be
    }
    ASSERT_TRUE(pumpUntil([&] { return got.size() >= sent.size(); }, 20000)) << got.size() << " of " << kLines;
    pumpFor(200);
    EXPECT_EQ(got, sent);
    EXPECT_GT(toA.dropped() + toB.dropped(), 0);
}

}  // namespace
}  // namespace dl::test
