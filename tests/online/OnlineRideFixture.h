#pragma once
// Vehicle copies placed as the online ride places them: a networked-object identity bound before
// the copy activates, the two motion interpolators on its stream (the root's pose, then one
// part's angles), a name label, and every online applier wired to its parts like the garage's.
// A scripted room service stands in where a test needs no network; OnlineRoom runs a real server
// and real clients, each in its own World.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "content/online/OnlineVehicles.h"
#include "garage/GarageFixture.h"
#include "online/Chat.h"
#include "online/NetIdentity.h"
#include "online/UsernameDisplay.h"
#include "online/coloresonline.h"
#include "online/customizer.h"
#include "online/glovesonline.h"
#include "online/kartcoloronline.h"
#include "online/lammuot.h"
#include "online/onlinehelmet.h"
#include "online/onlinesport.h"
#include "online/pitbikeonline.h"
#include "online/quadonline.h"
#include "online/rotationsync.h"
#include "online/ruedasonline.h"
#include "online/scooteronlinecolor.h"
#include "online/stuntonlinecolor.h"
#include "platform/net/RoomClient.h"
#include "platform/net/RoomServiceSystem.h"
#include "server/RoomFixture.h"

namespace dl::test {

// The parts of one copy a test looks at.
struct VehicleCopy {
    Node* root = nullptr;
    NetIdentity* view = nullptr;
    lammuot* motion = nullptr;
    rotationsync* part = nullptr;
    Text* label = nullptr;
    coloresonline* paint = nullptr;
    ruedasonline* tyres = nullptr;
    onlinehelmet* helmet = nullptr;
    glovesonline* gloves = nullptr;
    kartcoloronline* kart = nullptr;
    pitbikeonline* pit = nullptr;
    quadonline* quad = nullptr;
    onlinesport* sport = nullptr;
    scooteronlinecolor* scooter = nullptr;
    stuntonlinecolor* stunt = nullptr;
    MeshRenderer* helmetShell = nullptr;
};

// Builds the copy of object `id` through the game's own placing (detached, bound to the service,
// parked when it is another player's, then added to the World), from a template of stand-in parts.
inline VehicleCopy buildCopy(World& world, net::RoomService& service, net::ObjectId id, const Vec3& position = {},
                             const Quat& rotation = identityQuat()) {
    VehicleCopy c;
    const Template parts{"copy", [&c, id](World&) {
                             auto root = Node::create("vehicle " + std::to_string(id));
                             c.view = root->addComponent<NetIdentity>();
                             c.motion = root->addComponent<lammuot>();
                             c.part = root->createChild("handlebar")->addComponent<rotationsync>();
                             c.view->observed = {c.motion, c.part};

                             Node* label = root->createChild("label");
                             c.label = label->addComponent<Text>();
                             root->addComponent<UsernameDisplay>()->text = c.label;

                             Node* bike = root->createChild("bike");
                             c.paint = bike->addComponent<coloresonline>();
                             c.tyres = bike->addComponent<ruedasonline>();
                             wireBike(c.paint, c.tyres, bike);
                             Node* rider = root->createChild("rider");
                             c.helmet = rider->addComponent<onlinehelmet>();
                             c.gloves = rider->addComponent<glovesonline>();
                             c.helmetShell = wireRider(c.helmet, c.gloves, rider);
                             c.kart = root->createChild("kart")->addComponent<kartcoloronline>();
                             wireKart(c.kart);
                             c.pit = root->createChild("pit bike")->addComponent<pitbikeonline>();
                             wirePitBike(c.pit, material("pit bike"));
                             c.quad = root->createChild("quad")->addComponent<quadonline>();
                             wireQuad(c.quad);
                             c.sport = root->createChild("sport")->addComponent<onlinesport>();
                             wireSport(c.sport);
                             c.scooter = root->createChild("scooter")->addComponent<scooteronlinecolor>();
                             wireScooter(c.scooter);
                             c.stunt = root->createChild("stunt")->addComponent<stuntonlinecolor>();
                             wireStunt(c.stunt);
                             return root;
                         }};
    net::NetObject o;
    o.id = id;
    o.owner = net::ownerOf(id);
    o.position = position;
    o.rotation = rotation;
    o.isMine = o.owner != 0 && o.owner == service.localPlayer().actor;
    c.root = placeNetworkedVehicle(world, service, o, parts);
    return c;
}

// A room service whose players, streams and calls the test scripts.
struct ScriptedRoom : net::RoomService {
    std::vector<net::Player> people;
    std::map<net::ObjectId, net::ObjectHandlers> handlers;
    std::vector<std::string> sentLines;  // every "SendMessage" call's line
    bool joined = true;

    void setLocalActor(net::ActorId a) { local_.actor = a; }
    net::ConnectionState state() const override {
        return joined ? net::ConnectionState::InRoom : net::ConnectionState::OnMaster;
    }
    const std::vector<net::Player>& players() const override { return people; }
    const net::Player* player(net::ActorId actor) const override {
        for (const net::Player& p : people)
            if (p.actor == actor) return &p;
        return nullptr;
    }
    void attach(net::ObjectId id, net::ObjectHandlers h) override { handlers[id] = std::move(h); }
    void detach(net::ObjectId id) override { handlers.erase(id); }
    bool call(net::ObjectId id, std::string_view method, const net::Writer& args, net::CallTarget target) override {
        if (!joined) return false;
        net::Reader r(args.bytes());
        std::string line;
        if (method == Chat::method && r.readString(line)) sentLines.push_back(line);
        if (target == net::CallTarget::All) deliver(id, method, args, local_.actor);
        return true;
    }
    // A call arriving from the server.
    void deliver(net::ObjectId id, std::string_view method, const net::Writer& args, net::ActorId sender) {
        auto it = handlers.find(id);
        if (it == handlers.end() || !it->second.call) return;
        net::Reader r(args.bytes());
        it->second.call(method, r, sender);
    }
    // One state of object id, relayed at server time ms.
    void relay(net::ObjectId id, const net::Writer& state, std::uint32_t ms) {
        net::Reader r(state.bytes());
        handlers.at(id).readStream(r, ms);
    }
    void write(net::ObjectId id, net::Writer& out) { handlers.at(id).writeStream(out); }
};

// The appearance record a profile publishes, through customizer itself.
inline net::PropertyTable recordOf(const std::function<void(ProfileStore&)>& choose = {}) {
    World world;
    auto* room = world.ownService(std::make_unique<ScriptedRoom>());
    world.setService<net::RoomService>(room);
    if (choose) choose(world.profile());
    world.createRoot("garage exit")->addComponent<customizer>();
    return room->localPlayer().properties;
}

// One player's game: a World whose room service is a real client.
struct Ride {
    World world;
    net::RoomClient* client;
    std::map<net::ObjectId, VehicleCopy> copies;

    struct Copies : net::RoomListener {
        Ride* ride;
        void onObjectCreated(const net::NetObject& o) override {
            ride->copies[o.id] = buildCopy(ride->world, *ride->client, o.id, o.position, o.rotation);
        }
        void onObjectDestroyed(const net::NetObject& o) override {
            auto it = ride->copies.find(o.id);
            if (it == ride->copies.end()) return;
            ride->world.destroy(it->second.root);
            ride->copies.erase(it);
        }
    } listener;

    Ride()
        : client(static_cast<net::RoomClient*>(
              &net::RoomServiceSystem::install(world, std::make_unique<net::RoomClient>()))) {
        listener.ride = this;
        client->addListener(&listener);
    }
    ~Ride() { client->removeListener(&listener); }
};

class OnlineRoom : public RoomFixture {
protected:
    Ride& ride(const std::string& nickname, const net::PropertyTable& record = {}) {
        Ride& r = *rides.emplace_back(std::make_unique<Ride>());
        r.client->setNickname(nickname);
        r.client->setLocalProperties(record);
        net::RoomSettings rs;
        rs.serverAddress = via.empty() ? address() : via;
        rs.timeoutMs = 2000;
        EXPECT_TRUE(r.client->connect(rs));
        EXPECT_TRUE(run([&] { return r.client->isConnected(); }, 5000));
        return r;
    }
    void open(Ride& r, const std::string& room) {
        ASSERT_TRUE(r.client->createRoom(room, {}));
        ASSERT_TRUE(run([&] { return r.client->inRoom(); }, 5000));
    }
    void enter(Ride& r, const std::string& room) {
        ASSERT_TRUE(r.client->joinRoom(room));
        ASSERT_TRUE(run([&] { return r.client->inRoom(); }, 5000));
    }
    // A networked vehicle of this player, as the spawner makes it.
    VehicleCopy& spawn(Ride& r, const Vec3& at) {
        const net::ObjectId id = r.client->instantiate("SMX", at, identityQuat());
        EXPECT_NE(id, 0u);
        return r.copies.at(id);
    }
    // Polls the server and advances every World by the real time gone, until done or timeoutMs.
    template <class F>
    bool run(F done, int timeoutMs) {
        using Clock = std::chrono::steady_clock;
        const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
        auto last = Clock::now();
        for (int n = 0; n < 100000; ++n) {
            server->poll(0);
            const auto now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (beforeFrame) beforeFrame();
            for (auto& r : rides) r->world.advanceFrame(dt);
            if (done()) return true;
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void runFor(int ms) {
        run([] { return false; }, ms);
    }

    void TearDown() override {
        rides.clear();
        RoomFixture::TearDown();
    }
    std::vector<std::unique_ptr<Ride>> rides;
    std::function<void()> beforeFrame;  // what the owners do each frame
    std::string via;                    // where rides connect instead of the server (a proxy)
};

}  // namespace dl::test
