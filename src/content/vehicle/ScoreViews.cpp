#include "content/vehicle/ScoreViews.h"

#include "content/common/UiBuild.h"
#include "content/vehicle/RideViews.h"
#include "content/vehicle/StuntValuesFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "vehicle/StuntScore.h"
#include "vehicle/StuntScoreHud.h"
#include "vehicle/trickmov.h"

namespace dl {

namespace {
constexpr Vec4 kOrange{1, 0.62f, 0.15f, 1};

// Centred on `at` of its parent; its text buffer is kept, so a new value allocates nothing.
Text* line(Node& parent, const char* name, Vec2 at, Vec2 offset, Vec2 size, float fontSize, Vec4 color = {1, 1, 1, 1}) {
    Text* t = uib::label(parent, name, "", {at, {0.5f, 0.5f}, offset, size}, fontSize);
    t->text.reserve(48);
    t->bold = true;
    t->richText = false;
    t->color = color;
    return t;
}
}  // namespace

void addScoreViews(RideViews& views, Node& root) {
    std::string error;
    const auto values = loadStuntValues(error);
    if (!values) {
        log::error(error + " (the ride goes on without a score)");
        return;
    }
    auto* score = root.addComponent<StuntScore>();
    score->values = *values;
    score->tricks = views.tricks;
    if (!views.hud) return;

    // Under the gear and speed labels at the top, the combo beside the total. The popup goes right
    // of centre, below the trick buttons: online the chat opens over the middle.
    Node* top = views.hud->createChild("Score");
    auto* hud = top->addComponent<StuntScoreHud>();
    hud->score = score;
    hud->scoreTotal = line(*top, "scoreTotal", {0.5f, 0}, {0, 140}, {420, 50}, 46);
    hud->scoreCombo = line(*top, "scoreCombo", {0.5f, 0}, {390, 140}, {300, 50}, 38, kOrange);
    // Upright the top corners hold buttons: the total and the combo under it share the column between.
    const uib::Upright upright[] = {{"Score/scoreTotal", {{0.5f, 0}, {0.5f, 0.5f}, {110, 140}, {380, 50}}},
                                    {"Score/scoreCombo", {{0.5f, 0}, {0.5f, 0.5f}, {110, 195}, {380, 50}}}};
    uib::layOutUpright(*views.hud, upright);
    Node* popup = top->createChild("ScorePopup");
    hud->moveName = line(*popup, "moveName", {1, 0}, {-340, 378}, {600, 76}, 60, kOrange);
    hud->movePoints = line(*popup, "movePoints", {1, 0}, {-340, 450}, {600, 56}, 44);
    hud->moveName->color.w = hud->movePoints->color.w = 0;
    if (views.crashPanel) {
        hud->crashScore = line(*views.crashPanel, "crashScore", {0.5f, 0.37f}, {0, 0}, {500, 56}, 44);
        hud->crashBest = line(*views.crashPanel, "crashBest", {0.5f, 0.5f}, {0, 0}, {500, 46}, 36, kOrange);
    }
}

}  // namespace dl
