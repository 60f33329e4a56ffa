#pragma once
// The costume catalogue and the unlock flags. The first three costumes are always free.
#include <map>
#include <string>
#include <vector>

#include "costumes/CostumeScriptable.h"
#include "shell/MonoManager.h"

namespace scramble {

class CostumeManager : public MonoManager<CostumeManager> {
public:
    /// The catalogue in store order; its first three entries are free.
    std::vector<CostumeScriptable> costumeObjects;
    /// id -> record, built by Create.
    std::map<std::string, const CostumeScriptable*> costumeObjectDict;
    /// The id whose price was asked last: the costume a rewarded video unlocks.
    std::string curIndex;

    void Create() override;
    int GetCostumeCost(const std::string& id);
    const TemplateRef& GetCostume(const std::string& id) const;
    void UnlockCostume();
    bool IsUnlock(const std::string& id) const;
    void SaveCostume(const std::string& id);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
