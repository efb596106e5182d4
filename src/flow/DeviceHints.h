#pragma once
// Hints that name the buttons of the device in hand: with a game controller connected, its
// buttons; with none, the keys. `texts` makes the lines, one per label, from the table in use and
// whether a pad is connected; they are made again when either changes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Bindings.h"
#include "platform/ui/widgets/Text.h"

namespace dl {

class DeviceHints : public Behaviour {
public:
    std::vector<Ref<Text>> lines;
    std::function<std::vector<std::string>(const ui::Bindings&, bool pad)> texts;

    void frameTick() override;

private:
    int shownPad_ = -1;  // -1 until the first frame writes the texts
    std::uint64_t shownVersion_ = 0;
};

}  // namespace dl
