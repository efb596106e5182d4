#pragma once
// A behaviour and a system that write every hook call into a shared journal, so a test can
// compare the order the engine called them in with the order it promises.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/World.h"

namespace dl::test {

using Lines = std::vector<std::string>;

struct Journal {
    Lines lines;
    void add(std::string line) { lines.push_back(std::move(line)); }
    // The lines since the last take.
    Lines take() { return std::exchange(lines, {}); }
    long count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
};

class Recorder : public Behaviour {
public:
    Recorder(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void physicsStep() override { note("physicsStep"); }
    void frameTick() override { note("frameTick"); }
    void lateFrameTick() override { note("lateFrameTick"); }
    void onDestroy() override { note("onDestroy"); }

    // Notes "name:sequence" after the frame ticks of every frame.
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            note("sequence");
        }
    }

    void note(const std::string& what) { journal_->add(name_ + ":" + what); }

private:
    Journal* journal_;
    std::string name_;
};

class SystemRecorder : public WorldSystem {
public:
    explicit SystemRecorder(Journal& journal) : journal_(&journal) {}
    void input(World&) override { journal_->add("sys:input"); }
    void physicsStep(World&, float) override { journal_->add("sys:physicsStep"); }
    void afterLateTick(World&) override { journal_->add("sys:afterLateTick"); }
    void render(World&) override { journal_->add("sys:render"); }
    void endFrame(World&) override { journal_->add("sys:endFrame"); }

private:
    Journal* journal_;
};

}  // namespace dl::test
