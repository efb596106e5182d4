/*
 * Keeps token buckets without a timer: each call works out the refill from the time since the last
 * one. The book hands out one shared budget per host and drops it once idle.
 */
#include "server/AddressBudget.h"

#include <algorithm>

namespace dl::server {

namespace {
double refilled(const Bucket& b, std::uint32_t now) {
    // At rate 10, 250 ms add 2.5 tokens. The unsigned subtraction stays right when the millisecond
    // clock wraps.
    return std::min(b.burst, b.tokens + b.rate * static_cast<double>(now - b.lastMs) / 1000.0);
}
}  // namespace

bool Bucket::take(double cost, std::uint32_t now) {
    tokens = refilled(*this, now);
    lastMs = now;
    // A refusal costs nothing and keeps the refill.
    if (tokens < cost) return false;
    tokens -= cost;
    return true;
}

void Bucket::spend(double cost, std::uint32_t now) {
    tokens = std::max(0.0, refilled(*this, now) - cost);
    lastMs = now;
}

bool Bucket::full(std::uint32_t now) const { return refilled(*this, now) >= burst; }

AddressBudget& AddressBook::of(const std::string& host, std::uint32_t now) {
    auto [it, fresh] = budgets_.try_emplace(host);
    AddressBudget& b = it->second;
    if (fresh) {
        const ServerSettings& s = settings_;
        b.messages.reset(s.addressMessagesPerSecond, 2 * s.addressMessagesPerSecond, now);
        b.bytes.reset(s.addressBytesPerSecond, 2 * s.addressBytesPerSecond, now);
        // A burst below 1 could never cover a cost of 1.
        b.joins.reset(s.addressJoinsPerSecond, std::max(1.0, s.addressJoinBurst), now);
    }
    return b;
}

void AddressBook::sweep(std::uint32_t now) {
    std::erase_if(budgets_, [now](const auto& entry) {
        const AddressBudget& b = entry.second;
        return b.connections == 0 && b.rooms == 0 && b.messages.full(now) && b.bytes.full(now) && b.joins.full(now);
    });
}

}  // namespace dl::server
