#pragma once
// A one-line text field: typed into while it has the typing focus, submitted with Enter.
#include <string>

#include "platform/ui/Event.h"
#include "platform/ui/widgets/Widget.h"

namespace dl {

class InputField : public Widget {
public:
    InputField() : Widget(Kind::InputField) {}
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // in characters, never bytes, and no character cut in half; 0: none
    bool focused = false;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;
    // Applies the limit, notifies on change.
    void setText(const std::string& t);
    // Ends the edit: onEndEdit hears the text.
    void submit() { onEndEdit.invoke(text); }
};

}  // namespace dl
