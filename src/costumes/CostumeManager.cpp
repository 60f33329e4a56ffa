#include "costumes/CostumeManager.h"

#include <cassert>

#include "shell/PlayerPrefs.h"

namespace scramble {

void CostumeManager::Create() {
    costumeObjectDict = {};
    for (const CostumeScriptable& record : costumeObjects) costumeObjectDict[record.id] = &record;
}

int CostumeManager::GetCostumeCost(const std::string& id) {
    curIndex = id;
    auto it = costumeObjectDict.find(id);
    assert(it != costumeObjectDict.end() && "GetCostumeCost: the id names no costume of the catalogue");
    return it == costumeObjectDict.end() ? 0 : it->second->cost;
}

const TemplateRef& CostumeManager::GetCostume(const std::string& id) const {
    static const TemplateRef none;
    auto it = costumeObjectDict.find(id);
    assert(it != costumeObjectDict.end() && "GetCostume: the id names no costume of the catalogue");
    return it == costumeObjectDict.end() ? none : it->second->costumeObject;
}

void CostumeManager::UnlockCostume() {
    // Only a price asked in this run names the costume the video was watched for.
    if (!curIndex.empty()) PlayerPrefs::SetInt(curIndex, 1);
}

bool CostumeManager::IsUnlock(const std::string& id) const {
    for (size_t i = 0; i < 3 && i < costumeObjects.size(); ++i)
        if (costumeObjects[i].id == id) return true;
    return PlayerPrefs::GetInt(id, 0) == 1;
}

void CostumeManager::SaveCostume(const std::string& id) { PlayerPrefs::SetInt(id, 1); }

void CostumeManager::Register(ComponentRegistry& registry) {
    registry.Register<CostumeManager>("CostumeManager").Field("costumeObjects", &CostumeManager::costumeObjects);
}

}  // namespace scramble
