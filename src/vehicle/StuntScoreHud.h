#pragma once
// The stunt score on the ride's HUD: the ride's total and the combo at the top, each move scored
// popping up with its points for a moment, and the crash panel's score and best. Each label's node
// is named after its field. A label comes and goes by its text and colour, never by switching
// nodes, so steady frames allocate nothing.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace dl {

class StuntScore;
class Text;

class StuntScoreHud : public Behaviour {
public:
    Ref<StuntScore> score;
    Text* scoreTotal = nullptr;  // "SCORE 1250"; empty while crashed, when the panel tells it
    Text* scoreCombo = nullptr;  // "COMBO ×1.5" while a chain is alive, else empty
    Text* moveName = nullptr;    // "WHEELIE", for the values' popupSeconds after a move
    Text* movePoints = nullptr;  // "12 m  +120"
    Text* crashScore = nullptr;  // the crash panel's "SCORE 1250"
    Text* crashBest = nullptr;   // "BEST 3400" or "NEW BEST!"; empty where no best is kept

    void frameTick() override;

private:
    void showMove();
    void fadePopup(float dt);
    void setPopupAlpha(float alpha);

    int shownTotal_ = -1;
    bool shownOver_ = false;
    float shownCombo_ = -1;
    int shownMoves_ = 0;
    int shownBest_ = -1;
    bool shownNewBest_ = false;
    float popupAge_ = 0;
    bool popupShown_ = false;
};

}  // namespace dl
