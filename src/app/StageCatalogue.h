#pragma once
// The stage catalogue as a player of the command line sees it: every stage of every round's pool,
// with its name and kind, read from the authored templates without building a course. Used by
// --list-stages and to check --stage/--round before a trial starts.
#include <string>
#include <vector>

#include "platform/scene/Expected.h"

namespace scramble {

class TemplateLibrary;

struct StageEntry {
    /// The round whose pool holds the stage, 1 to 3.
    int round = 0;
    /// The stage's `stageName`, one of the minigame names of Constants.
    std::string name;
    /// Its resource path ("Stages/" and the template's name).
    std::string path;
    bool isElimination = false;
    /// Seconds on the stage timer; below 1 the stage has none.
    int timer = -1;
};

class StageCatalogue {
public:
    /// Reads the pools authored on the stage manager's template and the stage templates they name.
    static Expected<StageCatalogue> Load(TemplateLibrary& templates);

    /// One entry per stage and pool, by round, then in pool order.
    const std::vector<StageEntry>& Entries() const { return entries; }
    /// The entry of round `round` whose stage name or resource path (or its last part, the
    /// template's name) is `stage`; nullptr when round `round`'s pool has no such stage.
    const StageEntry* Find(const std::string& stage, int round) const;
    /// The first round whose pool holds `stage`, or 0.
    int FirstRoundOf(const std::string& stage) const;
    /// A stage of round 1 named other than `name`, for the draw that precedes a later round; nullptr
    /// when there is none.
    const StageEntry* RoundOneStageOtherThan(const std::string& name) const;
    /// The listing: one line per entry, "round<TAB>name<TAB>race|elimination".
    std::string Listing() const;

private:
    std::vector<StageEntry> entries;
};

}  // namespace scramble
