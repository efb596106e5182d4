#include "platform/ui/widgets/InputField.h"

namespace dl {

void InputField::setText(const std::string& t) {
    std::string v = t;
    if (characterLimit > 0 && int(v.size()) > characterLimit) v.resize(characterLimit);
    if (v == text) return;
    text = v;
    onValueChanged.invoke(text);
}

}  // namespace dl
