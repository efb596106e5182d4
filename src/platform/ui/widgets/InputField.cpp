/*
 * Cuts new text to the character limit, stores it and notifies on change.
 */
#include "platform/ui/widgets/InputField.h"

#include "platform/engine/Utf8.h"

namespace dl {

void InputField::setText(const std::string& t) {
    const std::string v = characterLimit > 0
                              ? std::string(utf8::firstCharacters(t, static_cast<std::size_t>(characterLimit)))
                              : t;
    // Compared after the cut, so characters beyond the limit alone cause no notification.
    if (v == text) return;
    text = v;
    onValueChanged.invoke(text);
}

}  // namespace dl
