#pragma once
// The settings panel's pages, one shown at a time by its tab: page 0 is the panel's own rows,
// which the others cover while they show. The shown page's tab is lit.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/ui/widgets/Button.h"

namespace dl {

class SettingsPages : public Behaviour {
public:
    std::vector<Ref<Node>> pages;   // null for page 0, which is always under the others
    std::vector<Ref<Button>> tabs;  // one per page
    Vec4 litColor{0.95f, 0.55f, 0.1f, 0.92f}, unlitColor{0.1f, 0.1f, 0.12f, 0.55f};

    // Bound to the tabs.
    void Show(int page);
    int shown() const { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace dl
