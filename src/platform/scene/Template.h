#pragma once
// Templates ("prefabs"): JSON files under the assets folder, addressed by resource path without the
// extension ("Managers/RankManager" is assets/Managers/RankManager.json).
//
// An object of a template:
//   { "name": "Gate", "tag": "", "layer": "Default", "active": true,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "GateObject", "enabled": true, "speed": 4, "gateTransform": "Door" } ],
//     "children": [ ... ] }
// A child may instead copy another template: { "prefab": "Obstacles/Bomb", "name": ..., "position":
// ..., "set": { "BombObject": { "bombRadius": 5 } }, "components": [ ...added... ] }; "set" overrides
// fields of the first component of that kind on the copied root.
// References to objects are paths from the root of the template that authored them ("." is the root,
// "Frame/Text" a grandchild). A reference to another template is its resource path.
//
// Loading checks everything (kinds, fields, value types and ranges, references) and refuses a bad
// template with one message naming the file, the object path and the field; a loaded template always
// copies. Objects nest at most kMaxDepth deep in one file and templates copy each other at most
// kMaxPrefabDepth deep, so that no file can run the loader out of stack.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/Expected.h"
#include "platform/scene/FieldCodec.h"

namespace scramble {

class SceneObject;
class Transform;
struct ComponentKind;

class Template {
public:
    struct FieldLayer {
        const Json* fields;  // into `documents`
        int scope;           // node whose subtree the layer's paths are relative to
        std::string file;
    };
    struct ComponentEntry {
        const ComponentKind* kind;
        bool enabled = true;
        std::vector<FieldLayer> layers;
    };
    struct Node {
        std::string name, tag, layer;
        bool active = true;
        Vec3 position, scale{1, 1, 1};
        Quat rotation;
        int parent = -1;
        std::vector<int> children;
        std::vector<ComponentEntry> components;
        std::string path;  // for messages: from the outermost root
        std::string file;
    };

    const std::string& ResourcePath() const { return resourcePath; }
    const std::vector<Node>& Nodes() const { return nodes; }
    /// Index of the node at `path` relative to node `scope`, or -1.
    int Resolve(int scope, std::string_view path) const;
    /// The value authored for `field` of the root's first component of kind `kind` (the last layer
    /// that holds it, so a copying template's "set" wins), or nullptr when none is authored.
    const Json* RootValue(std::string_view kind, std::string_view field) const;

private:
    friend class TemplateLibrary;
    std::string resourcePath;
    std::vector<Node> nodes;
    std::vector<std::shared_ptr<const Json>> documents;  // keep every parsed file that fields point into
};

/// A reference to a template, authored as its resource path.
struct TemplateRef {
    std::string path;
    bool IsSet() const { return !path.empty(); }
};

template <>
struct FieldCodec<TemplateRef> {
    static bool Decode(const Json& j, DecodeContext& ctx, TemplateRef& out);
};

class TemplateLibrary {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxPrefabDepth = 16;

    explicit TemplateLibrary(std::filesystem::path assetsDir);

    const std::filesystem::path& AssetsDir() const { return assetsDir; }
    void SetAssetsDir(std::filesystem::path dir);

    /// Loads (once) and checks the template at `resourcePath`.
    Expected<const Template*> Load(std::string_view resourcePath);
    /// Copies a loaded template under `parent` (a root when nullptr), keeping the template's
    /// placement relative to the parent. Creation steps of active objects run before it returns.
    SceneObject& Instantiate(const Template& t, Transform* parent = nullptr);
    /// Loads and copies; refuses (with the loader's message) a template that does not load.
    Expected<SceneObject*> Instantiate(std::string_view resourcePath, Transform* parent = nullptr);
    /// Copies a template that a TemplateRef names. [Limit: the reference was checked at load]
    SceneObject& Instantiate(const TemplateRef& ref, Transform* parent = nullptr);

    /// Every resource path under the assets folder that holds a template (for the load-all test).
    std::vector<std::string> AllResourcePaths() const;
    /// Forgets every loaded template and every resource cache (see Resources).
    void ClearCache();

    /// The library's own instance of `T`, made on first use and dropped with the cache: where other
    /// modules keep what they load from this assets folder (materials, say), so that two engines with
    /// different folders never share it and a changed folder starts afresh.
    template <class T>
    T& Resources() {
        auto& slot = resources[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *std::static_pointer_cast<T>(slot);
    }

private:
    Expected<std::shared_ptr<Template>> Parse(const std::string& resourcePath);
    bool Expand(Template& t, const Json& obj, const std::string& file, int parent, int scope,
                const std::string& parentPath, int depth, std::string& error);
    bool Validate(Template& t, std::string& error);

    std::filesystem::path assetsDir;
    std::map<std::string, std::shared_ptr<Template>, std::less<>> cache;
    std::set<std::string, std::less<>> loading;
    std::unordered_map<std::type_index, std::shared_ptr<void>> resources;
};

}  // namespace scramble
