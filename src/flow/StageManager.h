#pragma once
// Owns the round structure of a game: draws each round's stage from the catalogue, creates it hidden
// while the round is announced, shows it and places everybody, sets the quota, releases the
// contestants when the count-down ends, runs the stage timer, destroys the stage when the round is
// over, and plays the line-up between rounds in which those who drop out fall off their stands.
#include <map>
#include <string>
#include <vector>

#include "flow/RankingObject.h"
#include "flow/StageObject.h"
#include "platform/scene/Template.h"
#include "shell/MonoManager.h"

namespace scramble {

class StageManager : public MonoManager<StageManager> {
public:
    // Authored.
    /// The stage catalogue: round number -> pool of stage templates for that round.
    std::map<int, std::vector<TemplateRef>> stageDict;
    /// The line-up template; Create replaces it with an instance.
    TemplateRef rankingTemplate;

    // Live state.
    /// The current round, 1 to 3.
    int currentStage = 1;
    /// Seconds left on the stage timer; may become negative.
    float timer = 90;
    /// The current stage has a timer that counts down.
    bool hasTime = false;
    /// The contestants may move: set from the end of the count-down until the round ends.
    bool hasStarted = true;
    /// The instance of the current round's stage, or none once destroyed.
    Ref<StageObject> currentStageObject;
    /// The instance of the line-up scene (made by Create).
    Ref<RankingObject> rankingObject;

    /// Start-up: contestants held, the line-up scene created hidden.
    void Create() override;
    /// Runs the stage timer while the stage has one.
    void Update() override;

    /// A new game: round 1's stage is drawn and created hidden.
    void ResetStage();
    /// Rounds 2 and 3: the next stage is drawn (never the one just played) and created hidden.
    void NextStage();
    /// The announcement has closed: show the stage, place everybody, set the quota, open the count-down.
    void StartStage();
    /// The count-down has closed: release the contestants.
    void BeginStage();
    /// The final ended without the title.
    void EndStage();
    /// Destroys the current stage, if it still exists (at the end of the frame).
    void DestroyStage();
    /// Rounds 1 and 2 are over: the line-up with its fall-off.
    void NextRoundCinematic();

    /// The name of the stage last played, kept across its destruction for the next draw.
    const std::string& LastStageName() const { return lastStageName; }

    static void Register(ComponentRegistry& registry);

private:
    /// Copies a stage template, makes it current and hides it; nullptr for a template without a stage.
    StageObject* CreateStage(const TemplateRef& ref);
    /// The pool of a round, or nullptr (with a diagnostic) when the catalogue has none.
    const std::vector<TemplateRef>* Pool(int round) const;
    /// World position of a line-up stand; the origin for a stand the line-up lacks.
    Vec3 StandPosition(int index) const;
    /// Five seconds into the line-up: those who do not carry on fall off, one by one.
    void FallOff();
    std::string lastStageName;
};

}  // namespace scramble
