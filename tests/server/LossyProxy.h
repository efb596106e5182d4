/*
 * Traffic moves only inside pump(): it reads what has arrived from clients and from the server,
 * hands each datagram to schedule(), then sends those that are due. schedule() either drops the
 * datagram or queues a copy with its time, socket and destination. Nothing here blocks or starts a
 * thread, so a delay lasts until the first pump after it ends, and a test has to keep pumping.
 */
#pragma once
// A UDP relay of our own between clients and a server, both on loopback, that loses a share of
// the datagrams and delays the rest by a random time, each way. Pumped by the test like the rest.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

namespace dl::test {

class LossyProxy {
public:
    // The fixed seed repeats the same series of draws; which datagram meets which draw still
    // depends on the order of arrival.
    LossyProxy(std::uint16_t serverPort, double loss, int delayMs, int jitterMs, unsigned seed = 7)
        : loss_(loss), delayMs_(delayMs), jitterMs_(jitterMs), random_(seed) {
        server_ = loopback(serverPort);
        // Port 0 lets the system choose; getsockname then tells which port the clients have to
        // use.
        front_ = openSocket(0);
        sockaddr_in bound{};
        socklen_t len = sizeof bound;
        getsockname(front_, reinterpret_cast<sockaddr*>(&bound), &len);
        port_ = ntohs(bound.sin_port);
    }
    ~LossyProxy() {
        close(front_);
        for (auto& [key, link] : links_) close(link.socket);
    }

    std::uint16_t port() const { return port_; }
    int dropped() const { return dropped_; }

    void pump() {
        std::uint8_t buffer[65536];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        ssize_t n;
        // Client to server: each client gets its own upstream socket, as a NAT would give it.
        while ((n = recvfrom(front_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len)) > 0) {
            auto key = std::make_pair(from.sin_addr.s_addr, from.sin_port);
            auto it = links_.find(key);
            // The first datagram from a new address and port opens its link, which then lasts as
            // long as the proxy.
            if (it == links_.end()) it = links_.emplace(key, Link{openSocket(0), from}).first;
            schedule(it->second.socket, server_, buffer, static_cast<std::size_t>(n));
            // recvfrom overwrites len with the size it wrote, so it is set again before the next
            // call.
            len = sizeof from;
        }
        // Replies go out through the front socket, so a client sees them come from the address it
        // talks to.
        for (auto& [key, link] : links_)
            while ((n = recv(link.socket, buffer, sizeof buffer, 0)) > 0)
                schedule(front_, link.client, buffer, static_cast<std::size_t>(n));
        auto now = std::chrono::steady_clock::now();
        // The whole queue is scanned, as it is not sorted by time. A datagram queued at 0 ms with
        // a delay of 70 is overtaken by one queued at 10 ms with a delay of 30, so jitter also
        // changes the order.
        std::erase_if(queue_, [&](const Datagram& d) {
            if (d.due > now) return false;
            sendto(d.socket, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
            return true;
        });
    }

private:
    struct Link {
        int socket;
        sockaddr_in client;
    };
    struct Datagram {
        std::chrono::steady_clock::time_point due;
        int socket;
        sockaddr_in to;
        std::vector<std::uint8_t> bytes;
    };

    static sockaddr_in loopback(std::uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    static int openSocket(std::uint16_t port) {
        int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = loopback(port);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        // Without this the read loops in pump() would wait for more data instead of ending once
        // the socket is empty.
        fcntl(s, F_SETFL, O_NONBLOCK);
        return s;
    }

    void schedule(int socket, const sockaddr_in& to, const std::uint8_t* data, std::size_t size) {
        // The draw is at least 0 and below 1, so a loss of 0.10 drops about one in ten and a loss
        // of 0 drops none.
        if (std::uniform_real_distribution<double>(0, 1)(random_) < loss_) {
            ++dropped_;
            return;
        }
        // Both ends are included: 50 with a jitter of 20 gives 30 to 70 ms.
        int delay = delayMs_ + std::uniform_int_distribution<int>(-jitterMs_, jitterMs_)(random_);
        queue_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delay), socket, to,
                          std::vector<std::uint8_t>(data, data + size)});
    }

    double loss_;
    int delayMs_, jitterMs_;
    std::mt19937 random_;
    sockaddr_in server_{};
    int front_ = -1;
    std::uint16_t port_ = 0;
    std::map<std::pair<std::uint32_t, std::uint16_t>, Link> links_;
    std::vector<Datagram> queue_;
    int dropped_ = 0;
};

}  // namespace dl::test
