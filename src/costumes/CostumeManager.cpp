#include "costumes/CostumeManager.h"

#include <cassert>
#include <set>

#include "shell/Constants.h"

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

void CostumeManager::SaveCostume(const std::string& id) {
    PlayerPrefs::SetInt(id, 1);
}

namespace {
// What the rest of the game takes for granted of the catalogue: three free costumes to start from,
// "costume_1" among them (the one worn by default), ids that tell costumes apart, and ids that are
// not also one of the game's own saved keys, with which they share the preference store.
bool CheckCatalogue(const std::vector<CostumeScriptable>& catalogue, DecodeContext& ctx) {
    if (catalogue.size() < 3)
        return ctx.error = "the catalogue holds " + std::to_string(catalogue.size()) +
                           " costumes and needs at least 3 (the first three are free)",
               false;
    std::set<std::string> ids;
    for (size_t i = 0; i < catalogue.size(); ++i) {
        const std::string& id = catalogue[i].id;
        std::string where = "entry " + std::to_string(i) + ", id '" + id + "': ";
        if (!ids.insert(id).second) return ctx.error = where + "an earlier costume has the same id", false;
        for (std::string_view key : Constants::FixedSavedKeys)
            if (id == key)
                return ctx.error = where + "the game saves \"" + std::string(key) +
                                   "\" itself, and a costume id is saved under the same name",
                       false;
    }
    if (!ids.count(std::string(Constants::DefaultCostumeId)))
        return ctx.error = "no costume has the id '" + std::string(Constants::DefaultCostumeId) +
                           "', which a new player wears",
               false;
    return true;
}
}  // namespace

void CostumeManager::Register(ComponentRegistry& registry) {
    registry.Register<CostumeManager>("CostumeManager")
        .Field("costumeObjects", &CostumeManager::costumeObjects, CheckCatalogue);
}

}  // namespace scramble
