#pragma once
// The room server's rate limits: token buckets, and what the connections of one address share.
// One connection under every limit of its own must not let many of them, from one address,
// take the server's time, memory or bandwidth from everyone else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "server/ServerSettings.h"

namespace dl::server {

// Tokens refilled at `rate` a second up to `burst`; an action that finds too few is refused.
struct Bucket {
    double tokens = 0, rate = 0, burst = 0;
    std::uint32_t lastMs = 0;
    void reset(double perSecond, double size, std::uint32_t now) {
        rate = perSecond;
        burst = tokens = size;
        lastMs = now;
    }
    bool take(double cost, std::uint32_t now);
    // Takes what there is, refusing nothing (an action that must happen still counts).
    void spend(double cost, std::uint32_t now);
    bool full(std::uint32_t now) const;
};

struct AddressBudget {
    std::size_t connections = 0;
    Bucket messages, bytes, joins;
    std::size_t rooms = 0;       // created from here and still open
    std::size_t lobbyBytes = 0;  // what those rooms list in the lobby
    std::uint32_t lastRefusalLogMs = 0;
};

class AddressBook {
public:
    explicit AddressBook(const ServerSettings& settings) : settings_(settings) {}
    // The budget of one address, fresh (every bucket full) when it had none. Entries stay put
    // until forgotten, so sessions and rooms may hold on to them.
    AddressBudget& of(const std::string& host, std::uint32_t now);
    // Forgets the addresses nothing holds any more and whose buckets are full again: coming back
    // sooner would refill them early.
    void sweep(std::uint32_t now);
    std::size_t size() const { return budgets_.size(); }

private:
    const ServerSettings& settings_;
    std::unordered_map<std::string, AddressBudget> budgets_;
};

}  // namespace dl::server
