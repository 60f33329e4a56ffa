#pragma once
// The game's side of the renderer's figure hook: a costume body is posed by its animator's blended
// states (CharacterPose), its limbs are the children the pose names, and a held "Falling" state
// stops flailing once the figure has landed (LandingWatch), judged from where the body is drawn and
// from the contestant's rigid body, which sits on the character object above the costume body.
#include "platform/render/FigurePoser.h"
#include "player/CharacterPose.h"

namespace scramble {

class CharacterPoser : public FigurePoser {
public:
    bool Pose(const FigureToPose& figure, FigurePose& pose) override;
    void FrameDrawn(double time) override;

private:
    /// Whose "Falling" pose is still a fall, across frames.
    LandingWatch landing;
};

}  // namespace scramble
