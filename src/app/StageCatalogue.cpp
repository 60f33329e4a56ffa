/*
 * Builds a flat list of stages from the JSON of the authored templates and answers look-ups on it.
 * Load reads the pools of rounds 1 to 3 from the stage manager's root, then opens each stage named
 * there for its name, kind and timer. The look-ups are linear walks over that list, so they return
 * the first match in round and pool order, and their pointers last only as long as the catalogue.
 */
#include "app/StageCatalogue.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace scramble {

namespace {
constexpr const char* kStageManagerPath = "Managers/StageManager";

// "Stages/Hill" gives "Hill"; a path without a slash comes back whole.
std::string LastPart(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

Expected<StageCatalogue> StageCatalogue::Load(TemplateLibrary& templates) {
    auto manager = templates.Load(kStageManagerPath);
    if (!manager) return Error{manager.Message()};
    const Json* pools = manager.Value()->RootValue("StageManager", "stageDict");
    if (!pools || !pools->is_object())
        return Error{std::string(kStageManagerPath) +
                     ": the StageManager has no stage catalogue ('stageDict')"};

    StageCatalogue catalogue;
    for (int round = 1; round <= 3; ++round) {
        auto pool = pools->find(std::to_string(round));
        // A round without a pool is passed over, while a stage that cannot be read or has no name
        // fails the whole load.
        if (pool == pools->end() || !pool->is_array()) continue;
        for (const Json& item : *pool) {
            if (!item.is_string()) continue;
            StageEntry entry;
            entry.round = round;
            entry.path = item.get<std::string>();
            auto stage = templates.Load(entry.path);
            if (!stage) return Error{stage.Message()};
            const Json* name = stage.Value()->RootValue("StageObject", "stageName");
            if (!name || !name->is_string())
                return Error{entry.path + ": the stage's root has no StageObject with a 'stageName'"};
            entry.name = name->get<std::string>();
            // Kind and timer are optional: when absent or of another type, the entry keeps its
            // defaults, a race with a timer of -1.
            if (const Json* kind = stage.Value()->RootValue("StageObject", "isElimination");
                kind && kind->is_boolean())
                entry.isElimination = kind->get<bool>();
            if (const Json* timer = stage.Value()->RootValue("StageObject", "stageTimer");
                timer && timer->is_number_integer())
                entry.timer = timer->get<int>();
            catalogue.entries.push_back(std::move(entry));
        }
    }
    return catalogue;
}

const StageEntry* StageCatalogue::Find(const std::string& stage, int round) const {
    for (const auto& entry : entries)
        if (entry.round == round &&
            (entry.name == stage || entry.path == stage || LastPart(entry.path) == stage))
            return &entry;
    return nullptr;
}

int StageCatalogue::FirstRoundOf(const std::string& stage) const {
    for (int round = 1; round <= 3; ++round)
        if (Find(stage, round)) return round;
    return 0;
}

const StageEntry* StageCatalogue::RoundOneStageOtherThan(const std::string& name) const {
    for (const auto& entry : entries)
        if (entry.round == 1 && entry.name != name) return &entry;
    return nullptr;
}

std::string StageCatalogue::Listing() const {
    std::string text;
    for (const auto& entry : entries)
        text += std::to_string(entry.round) + "\t" + entry.name + "\t" +
                (entry.isElimination ? "elimination" : "race") + "\n";
    return text;
}

}  // namespace scramble
