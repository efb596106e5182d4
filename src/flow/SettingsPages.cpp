/*
 * Switches pages by index; an index outside the list changes nothing, and null pages or missing
 * tabs are skipped.
 */
#include "flow/SettingsPages.h"

namespace dl {

void SettingsPages::Show(int page) {
    if (page < 0 || page >= int(pages.size())) return;
    shown_ = page;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]) pages[i]->setActive(int(i) == page);
        if (i < tabs.size() && tabs[i]) tabs[i]->normalColor = int(i) == page ? litColor : unlitColor;
    }
}

}  // namespace dl
