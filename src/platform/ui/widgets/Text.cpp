#include "platform/ui/widgets/Text.h"

#include <algorithm>
#include <cmath>

namespace dl {

Text::LineSpan Text::visibleLines(std::size_t laidOut, int maxLines, bool keepLast, float boxHeight, float lineHeight) {
    std::size_t count = laidOut;
    if (maxLines > 0) count = std::min(count, static_cast<std::size_t>(maxLines));
    if (!keepLast) return {0, count};
    // A hair of slack, so a box made exactly n lines tall holds n.
    const float fit = lineHeight > 0 ? std::floor(std::max(0.0f, boxHeight) / lineHeight + 1e-3f) : 0.0f;
    if (fit < static_cast<float>(count)) count = static_cast<std::size_t>(fit);
    return {laidOut - count, count};
}

}  // namespace dl
