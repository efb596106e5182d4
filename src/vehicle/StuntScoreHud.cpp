/*
 * Polls the score each frame and rewrites a label only when the value behind it differs from the
 * copy last shown. The copies of total, combo and best start at -1, so the first frame fills their
 * labels. The popup follows the count of moves scored, so two equal moves in a row both show.
 */
#include "vehicle/StuntScoreHud.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/World.h"
#include "platform/ui/widgets/Text.h"
#include "vehicle/StuntScore.h"

namespace dl {

namespace {
// Into the label's own buffer, which its builder reserved: no allocation.
template <class... A>
void print(Text* t, const char* format, A... args) {
    if (!t) return;
    char line[48];
    // A longer line is cut at 47 characters and still terminated.
    std::snprintf(line, sizeof line, format, args...);
    t->text.assign(line);
}
void clear(Text* t) {
    if (t) t->text.clear();
}
}  // namespace

void StuntScoreHud::setPopupAlpha(float alpha) {
    for (Text* t : {moveName, movePoints})
        if (t) t->color.w = alpha;
}

void StuntScoreHud::showMove() {
    const StuntTally& t = score->tally();
    if (moveName) {
        const std::string_view name = stuntMoveName(t.lastMove(), t.lastPose());
        moveName->text.assign(name.data(), name.size());
    }
    switch (t.lastMove()) {
        case StuntMove::Wheelie: print(movePoints, "%.0f m  +%d", double(t.lastAmount()), t.lastPoints()); break;
        case StuntMove::Air:
        case StuntMove::Pose: print(movePoints, "%.1f s  +%d", double(t.lastAmount()), t.lastPoints()); break;
        default: print(movePoints, "+%d", t.lastPoints()); break;
    }
    popupAge_ = 0;
    popupShown_ = true;
    setPopupAlpha(1);
}

// Full for the first two thirds of its time, then fading out.
void StuntScoreHud::fadePopup(float dt) {
    if (!popupShown_) return;
    popupAge_ += dt;
    const float life = score->tally().values().popupSeconds;
    popupShown_ = popupAge_ < life;
    // With a life of 1.5 s the alpha stays 1 until 1.0 s, is 0.5 at 1.25 s and 0 at the end.
    setPopupAlpha(popupShown_ ? std::clamp(3 * (1 - popupAge_ / life), 0.0f, 1.0f) : 0.0f);
}

void StuntScoreHud::frameTick() {
    const StuntScore* s = score.get();
    if (!s) return;
    const StuntTally& t = s->tally();
    // A crash leaves the total as it was, so over is compared too.
    if (t.total() != shownTotal_ || t.over() != shownOver_) {
        shownTotal_ = t.total();
        shownOver_ = t.over();
        // Crashed, the crash panel tells the score instead.
        if (shownOver_) clear(scoreTotal);
        else print(scoreTotal, "SCORE %d", shownTotal_);
        print(crashScore, "SCORE %d", shownTotal_);
    }
    if (t.combo() != shownCombo_) {
        shownCombo_ = t.combo();
        // %g drops trailing zeros: 1.5 or 2.
        if (shownCombo_ > 1) print(scoreCombo, "COMBO \u00d7%g", double(shownCombo_));
        else clear(scoreCombo);
    }
    if (t.over()) {
        popupShown_ = false;
        setPopupAlpha(0);
    } else if (t.movesScored() != shownMoves_) {
        showMove();
    } else {
        fadePopup(world().time().deltaTime);
    }
    // Taken while crashed too, so no earlier move pops up when the next ride starts.
    shownMoves_ = t.movesScored();
    // A new ride can end the new best with the number unchanged, so both are compared.
    if (crashBest && (s->best() != shownBest_ || s->newBest() != shownNewBest_)) {
        shownBest_ = s->best();
        shownNewBest_ = s->newBest();
        if (!s->keepsBest()) clear(crashBest);
        else if (shownNewBest_) crashBest->text.assign("NEW BEST!");
        else print(crashBest, "BEST %d", shownBest_);
    }
}

}  // namespace dl
