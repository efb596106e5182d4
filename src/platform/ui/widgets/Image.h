#pragma once
// An image widget: a plain panel, a named icon or a PNG picture, tinted by its colour; on a
// button's node it is that button's graphic.
#include <string>

#include "platform/ui/widgets/Widget.h"

namespace dl {

class Image : public Widget {
public:
    Image() : Widget(Kind::Image) { raycastTarget = false; }
    Vec4 color{1, 1, 1, 1};
    std::string sprite;  // a named icon the drawing knows, or empty for a plain panel
    // A PNG file drawn over the whole rectangle instead of the panel, cropped to keep its shape
    // and tinted by the colour; one that cannot be read draws nothing, and the log says why once.
    std::string picture;
    float fillAmount = 1;
    float cornerRadius = 12;
};

}  // namespace dl
