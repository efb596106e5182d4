// The online ride over a bad link: a relay of our own between two players and the server loses
// a tenth of the datagrams each way and delays the rest by 50 ± 20 ms. The copy still glides
// after its owner, never ahead of it, and every chat line arrives, each sender's in order.
#include <gtest/gtest.h>

#include <algorithm>

#include "online/OnlineRideFixture.h"
#include "server/LossyProxy.h"

namespace dl::test {
namespace {

constexpr float kSpeed = 2.0f;  // metres per second the owner rides along x

class LossyRide : public OnlineRoom {};

TEST_F(LossyRide, TheCopyGlidesAndEveryChatLineArrives) {
    startServer();
    LossyProxy proxy(server->port(), 0.10, 50, 20);
    via = "127.0.0.1:" + std::to_string(proxy.port());
    beforeFrame = [&] { proxy.pump(); };
    Ride& ana = ride("<b>Ana</b>");
    Ride& bea = ride("<b>Bea</b>");
    open(ana, "storm");
    enter(bea, "storm");

    Chat* chats[2];
    Ride* both[2] = {&ana, &bea};
    for (int i = 0; i < 2; ++i) {
        auto n = Node::create("chat");
        n->addComponent<NetIdentity>()->bind(*both[i]->client, 1);
        chats[i] = n->addComponent<Chat>();
        chats[i]->chatinput = n->createChild("chatinput")->addComponent<InputField>();
        chats[i]->chatcontent = n->createChild("chatcontent")->addComponent<Text>();
        both[i]->world.addRoot(std::move(n));
    }
    const net::ObjectId id = spawn(ana, {0, 0, 0}).view->id();
    ASSERT_TRUE(run([&] { return bea.copies.count(id) > 0; }, 5000));

    Transform& owner = ana.copies.at(id).root->transform();
    beforeFrame = [&] {
        proxy.pump();
        owner.setPosition(owner.position() + Vec3(kSpeed * ana.world.time().deltaTime, 0, 0));
    };
    std::vector<std::string> lines;
    for (int i = 0; i < 10; ++i) {
        Chat* from = chats[i % 2];
        from->chatinput->setText("line " + std::to_string(i));
        from->SubmitChat();
        lines.push_back(from->_messages.back());
        runFor(150);
    }
    ASSERT_TRUE(run([&] { return chats[0]->_messages.size() >= 10 && chats[1]->_messages.size() >= 10; }, 8000));
    EXPECT_GT(proxy.dropped(), 0) << "the link lost nothing: the test proves little";
    // A resent line may land after another player's later one; each sender's own keep their order.
    for (Chat* c : chats) {
        std::vector<std::string> got = c->_messages, want = lines;
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        for (const char* who : {"Ana", "Bea"}) {
            std::vector<std::string> theirs, sent;
            for (const std::string& l : c->_messages)
                if (l.find(who) != std::string::npos) theirs.push_back(l);
            for (const std::string& l : lines)
                if (l.find(who) != std::string::npos) sent.push_back(l);
            EXPECT_EQ(theirs, sent) << who;
        }
    }

    // The copy has moved on with its owner, behind it but never ahead.
    const float there = owner.position().x;
    const float seen = bea.copies.at(id).root->transform().position().x;
    EXPECT_GT(seen, 1.0f) << "the copy glided after its owner";
    EXPECT_LE(seen, there + 0.01f);
}

}  // namespace
}  // namespace dl::test
