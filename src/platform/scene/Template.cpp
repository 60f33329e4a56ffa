/*
 * Loads JSON templates and builds live scene objects from them. Load answers from its cache or
 * calls Parse, which has Expand flatten a file and the prefabs it copies into one node list and
 * has Validate trial-decode the component fields. Nodes refer to each other by index and a parent
 * stands before its children, which path building and object creation both rely on. Field values
 * stay in the parsed JSON as ordered layers, where a later layer overrides an earlier one.
 * Instantiate replays those layers onto new components and activates the finished copy last.
 */
#include "platform/scene/Template.h"

#include <mutex>
#include <unordered_map>

#include "platform/core/FileBytes.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace scramble {

namespace {
// Expand refuses a key outside this set, so a misspelled key fails the load instead of being
// ignored. A new object key must be added here as well as read there.
const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",      "layer", "active",
                                                        "position", "rotation", "scale", "components",
                                                        "children", "prefab",   "set"};
// Folders of the assets tree that hold data other than templates.
const std::set<std::string, std::less<>> kDataFolders = {"Materials", "Sprites", "Fonts", "Sounds"};

std::string ObjectMsg(const std::string& file, const std::string& path) {
    return file + ": object '" + path + "'";
}

// Parsed files by their text, for the whole process: engines made one after another (a replay that
// starts again, the menu after a replay, benchmarks, tests) parse each file once. Keyed by the text
// itself, so an edited file is parsed afresh; the documents are never changed once parsed. The cap
// keeps a process that parses many different texts (a fuzzer) from growing without end: past it the
// cache starts again.
class ParsedFiles {
public:
    // The lock is held through the parse as well, so two threads asking for the same text parse it
    // once. Callers share ownership of the document, which lets a template keep using it after the
    // cache has dropped it.
    std::shared_ptr<const Json> Parse(std::string text) {
        std::lock_guard lock(mutex);
        if (auto it = documents.find(text); it != documents.end()) return it->second;
        auto doc = std::make_shared<const Json>(Json::parse(text));  // throws on bad JSON, keeps nothing
        // The size counted is that of the text, not of the parsed tree. With 30 MiB held, a new 3
        // MiB text passes the 32 MiB cap, so the cache is emptied and then holds 3 MiB. A single
        // text above the cap is still stored, alone.
        if (bytes + text.size() > kCapBytes) {
            documents.clear();
            bytes = 0;
        }
        // Must come before the emplace, which moves the text away.
        bytes += text.size();
        documents.emplace(std::move(text), doc);
        return doc;
    }

private:
    static constexpr size_t kCapBytes = size_t(32) << 20;
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const Json>> documents;
    size_t bytes = 0;
};

ParsedFiles& TheParsedFiles() {
    static ParsedFiles* files = new ParsedFiles;  // never destroyed: templates may outlive main
    return *files;
}

// An absent key is a success that leaves `out` as it was. Expand depends on this: a prefab copy
// keeps the copied position or scale unless the copying object names its own.
bool ReadVec(const Json& obj, const char* key, Vec3& out, const std::string& where, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    DecodeContext ctx;
    if (FieldCodec<Vec3>::Decode(*it, ctx, out)) return true;
    error = where + ", field '" + key + "': " + ctx.error;
    return false;
}

// Same contract as ReadVec for the other field types: absent leaves `out` alone, a bad value fills
// `error`.
template <class T>
bool ReadScalar(const Json& obj, const char* key, T& out, const std::string& where, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    DecodeContext ctx;
    if (FieldCodec<T>::Decode(*it, ctx, out)) return true;
    error = where + ", field '" + key + "': " + ctx.error;
    return false;
}
}  // namespace

// Runs in two modes. While validating, it loads the named template, so a bad path fails the load
// of the template that mentions it; while building a copy it just stores the path. The load
// happens while the owner is still listed in `loading`, so references in fields count towards the
// cycle and depth checks just as prefabs do.
bool FieldCodec<TemplateRef>::Decode(const Json& j, DecodeContext& ctx, TemplateRef& out) {
    if (j.is_null()) {
        out = {};
        return true;
    }
    // The comma operator stores the message first and then makes the whole expression false.
    if (!j.is_string())
        return ctx.error = std::string("expected a template path, got ") + JsonTypeName(j), false;
    std::string path = j.get<std::string>();
    if (ctx.validateOnly && ctx.library) {
        auto loaded = ctx.library->Load(path);
        if (!loaded) return ctx.error = "template '" + path + "' does not load: " + loaded.Message(), false;
    }
    out.path = path;
    return true;
}

// Takes the first root component of that kind and searches its layers to the end without stopping
// at a hit, because the last layer that names the field is the one in force: 3 in the copied file
// and 5 in `set` gives 5. The result points into a document held by the template, so it is good
// only as long as the template lives.
const Json* Template::RootValue(std::string_view kind, std::string_view field) const {
    if (nodes.empty()) return nullptr;
    for (const auto& entry : nodes.front().components) {
        if (entry.kind->name != kind) continue;
        const Json* found = nullptr;
        for (const auto& layer : entry.layers)
            if (auto it = layer.fields->find(field); it != layer.fields->end()) found = &*it;
        return found;
    }
    return nullptr;
}

// Walks `path` one segment at a time from node `scope` and returns a node index, or -1 when a name
// is not found or ".." climbs above the root. An empty path or "." is the scope itself, and "a//b"
// equals "a/b". Among children with the same name the first one wins.
int Template::Resolve(int scope, std::string_view path) const {
    if (scope < 0 || size_t(scope) >= nodes.size()) return -1;
    int at = scope;
    while (!path.empty() && at >= 0) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // Without a slash, `name` has taken the whole remainder, so the path becomes empty and the
        // loop ends after this segment.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name == "." || name.empty()) continue;
        if (name == "..") {
            at = nodes[size_t(at)].parent;
            continue;
        }
        int next = -1;
        for (int c : nodes[size_t(at)].children)
            if (nodes[size_t(c)].name == name) {
                next = c;
                break;
            }
        at = next;
    }
    return at;
}

TemplateLibrary::TemplateLibrary(std::filesystem::path dir) : assetsDir(std::move(dir)) {}

// Cached templates came from the old folder and would otherwise still be returned for the same
// resource path.
void TemplateLibrary::SetAssetsDir(std::filesystem::path dir) {
    assetsDir = std::move(dir);
    ClearCache();
}

// Pointers returned by Load are not owning, so don't keep them across this call. The process-wide
// parsed documents stay, so reloading an unchanged file skips the JSON parse.
void TemplateLibrary::ClearCache() {
    cache.clear();
    resources.clear();
}

// Re-entered through Parse for prefabs and template fields, with `loading` holding the chain in
// progress. If A copies B and B copies A, the inner request for A misses the cache, because A is
// stored only once complete, and finds A in `loading`. Failures are not cached, so a later call
// reads the file again.
Expected<const Template*> TemplateLibrary::Load(std::string_view resourcePath) {
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second.get();
    std::string key(resourcePath);
    if (loading.count(key))
        return Error{"assets/" + key + ".json: the template copies itself (a cycle of prefabs)"};
    if (loading.size() >= kMaxPrefabDepth)
        return Error{"assets/" + key + ".json: templates copy each other more than " +
                     std::to_string(kMaxPrefabDepth) + " deep"};
    loading.insert(key);
    auto parsed = Parse(key);
    // Erased before the result is looked at; a failed template left in the set would be reported
    // as a cycle on the next try.
    loading.erase(key);
    if (!parsed) return Error{parsed.Message()};
    // The entry is made only after a successful parse, so a failure leaves no null template behind
    // for the cache lookup to return.
    auto& stored = cache[key];
    stored = std::move(parsed.Value());
    return stored.get();
}

Expected<std::shared_ptr<Template>> TemplateLibrary::Parse(const std::string& resourcePath) {
    std::string file = "assets/" + resourcePath + ".json";
    auto text = FileBytes(assetsDir / (resourcePath + ".json"));
    if (!text) return Error{file + ": no such template under " + assetsDir.string()};
    std::shared_ptr<const Json> doc;
    try {
        doc = TheParsedFiles().Parse(std::move(*text));
    } catch (const Json::exception& e) {
        // Also a number past the range of a double (1e400), which the parser refuses as out of range.
        return Error{file + ": not valid JSON (" + e.what() + ")"};
    }
    if (!doc->is_object()) return Error{file + ": the template must be a JSON object"};
    auto t = std::make_shared<Template>();
    t->resourcePath = resourcePath;
    // Layers hold raw pointers into this JSON, so the template must own a share of it; the process
    // cache may let go of its own share at any later parse.
    t->documents.push_back(doc);
    std::string error;
    // The two -1 values mark the root of a file: it has no parent node and its own index is to
    // become the scope.
    if (!Expand(*t, *doc, file, -1, -1, "", 0, error)) return Error{error};
    if (!Validate(*t, error)) return Error{error};
    return t;
}

// Appends `obj` and then its descendants to `t.nodes`. `scope` is the node from which object paths
// in component fields are resolved: the file's root, handed down unchanged to its children, so a
// path means the same on whichever object of the file it is written. `depth` counts nesting inside
// one file; a prefab starts again from 0 in its own Parse.
bool TemplateLibrary::Expand(Template& t, const Json& obj, const std::string& file, int parent, int scope,
                             const std::string& parentPath, int depth, std::string& error) {
    if (depth >= kMaxDepth) {
        error = file + ": object '" + parentPath + "', field 'children': objects nest more than " +
                std::to_string(kMaxDepth) + " deep";
        return false;
    }
    if (!obj.is_object()) {
        error = file + ": under '" + parentPath + "', a child must be a JSON object";
        return false;
    }
    // A missing, empty or non-string name falls back to the last part of the resource path for a
    // root ("Enemies/Tank" gives "Tank") and to "Object" for a child.
    std::string name;
    if (auto it = obj.find("name"); it != obj.end() && it->is_string()) name = it->get<std::string>();
    if (name.empty())
        name = parent < 0 ? std::filesystem::path(t.resourcePath).filename().string() : "Object";
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    std::string where = ObjectMsg(file, path);
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!kObjectKeys.count(it.key())) {
            error = where + ": unknown key '" + it.key() + "'";
            return false;
        }

    // The slot this object's node is about to take. An index stays right while the vector grows; a
    // reference to a node would not.
    int index = int(t.nodes.size());
    auto prefabIt = obj.find("prefab");
    if (prefabIt != obj.end()) {
        if (!prefabIt->is_string()) {
            error = where + ", field 'prefab': expected a template path";
            return false;
        }
        // The nested template arrives already expanded and validated, with its own prefabs
        // flattened, so a plain copy of its nodes is enough.
        auto nested = Load(prefabIt->get<std::string>());
        if (!nested) {
            error = where + ", field 'prefab': " + nested.Message();
            return false;
        }
        const Template& src = *nested.Value();
        for (const auto& n : src.nodes) {
            Template::Node copy = n;
            // Indices in the nested template start from 0 and are shifted to their new place.
            // Copied to index 5, a node with parent 0 gets parent 5, children 1 and 2 become 6 and
            // 7, and scope 0 becomes 5. The nested root has no parent and is hung under `parent`
            // instead.
            copy.parent = n.parent < 0 ? parent : n.parent + index;
            for (int& c : copy.children) c += index;
            for (auto& comp : copy.components)
                for (auto& layer : comp.layers) layer.scope += index;
            // Paths are rebuilt below from the names.
            t.nodes.push_back(std::move(copy));
        }
        // The copied layers still point into the nested template's documents, so this template
        // shares ownership of those too.
        for (const auto& d : src.documents) t.documents.push_back(d);
        // This reference holds because no node is added until the children are expanded at the
        // end.
        Template::Node& root = t.nodes[size_t(index)];
        // An unnamed child keeps the name of the root it copies, while an unnamed file root takes
        // its file's name: Boss.json copying Tank gives "Boss".
        root.name = name == "Object" && !obj.contains("name") ? root.name : name;
        if (!obj.contains("name")) name = root.name;
        path = parentPath.empty() ? name : parentPath + "/" + name;
        where = ObjectMsg(file, path);
        // Front to back, so a parent's path is already rebuilt when its children append to it.
        for (size_t i = size_t(index); i < t.nodes.size(); ++i) {
            auto& n = t.nodes[i];
            n.path = n.parent < index ? path : t.nodes[size_t(n.parent)].path + "/" + n.name;
            if (i == size_t(index)) n.path = path;
        }
        if (!ReadVec(obj, "position", root.position, where, error)) return false;
        // The check for the key is needed here, unlike for position: `e` is a fresh value, and
        // converting it without a key would overwrite the copied rotation.
        if (obj.contains("rotation")) {
            Vec3 e;
            if (!ReadVec(obj, "rotation", e, where, error)) return false;
            root.rotation = Quat::Euler(e);
        }
        if (!ReadVec(obj, "scale", root.scale, where, error)) return false;
        if (!ReadScalar(obj, "active", root.active, where, error)) return false;
        if (!ReadScalar(obj, "tag", root.tag, where, error)) return false;
        if (!ReadScalar(obj, "layer", root.layer, where, error)) return false;
        if (auto setIt = obj.find("set"); setIt != obj.end()) {
            if (!setIt->is_object()) {
                error = where + ", field 'set': expected an object of component kinds";
                return false;
            }
            for (auto s = setIt->begin(); s != setIt->end(); ++s) {
                // Only components on the copied root can be reached, and with two of the same kind
                // the first is taken.
                Template::ComponentEntry* target = nullptr;
                for (auto& c : t.nodes[size_t(index)].components)
                    if (c.kind->name == s.key()) {
                        target = &c;
                        break;
                    }
                if (!target) {
                    error = where + ", field 'set': the copied template has no component '" + s.key() +
                            "' on its root";
                    return false;
                }
                if (!s.value().is_object()) {
                    error = where + ", field 'set." + s.key() + "': expected an object of fields";
                    return false;
                }
                // Added last, so it overrides the copied values. Paths written in `set` resolve
                // from the root of the copying file, not from the copied root; the two coincide
                // when the copy is itself the file's root.
                target->layers.push_back({&s.value(), scope < 0 ? index : scope, file});
            }
        }
        if (parent >= 0) t.nodes[size_t(parent)].children.push_back(index);
        scope = scope < 0 ? index : scope;
    } else {
        if (obj.contains("set")) {
            error = where + ": 'set' only goes with 'prefab'";
            return false;
        }
        Template::Node node;
        node.name = name;
        node.path = path;
        node.file = file;
        node.parent = parent;
        if (!ReadVec(obj, "position", node.position, where, error)) return false;
        if (obj.contains("rotation")) {
            Vec3 e;
            if (!ReadVec(obj, "rotation", e, where, error)) return false;
            node.rotation = Quat::Euler(e);
        }
        if (!ReadVec(obj, "scale", node.scale, where, error)) return false;
        if (!ReadScalar(obj, "active", node.active, where, error)) return false;
        if (!ReadScalar(obj, "tag", node.tag, where, error)) return false;
        if (!ReadScalar(obj, "layer", node.layer, where, error)) return false;
        // Pushed before it is linked to its parent and before its children are expanded, so that
        // it lands at `index` and ahead of its descendants.
        t.nodes.push_back(std::move(node));
        if (parent >= 0) t.nodes[size_t(parent)].children.push_back(index);
        if (scope < 0) scope = index;
    }

    // Beside a `prefab`, these components are added after the copied ones. The order matters,
    // since Instantiate pairs entries with live components by position.
    if (auto compIt = obj.find("components"); compIt != obj.end()) {
        if (!compIt->is_array()) {
            error = where + ", field 'components': expected a list";
            return false;
        }
        for (const auto& c : *compIt) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                error = where + ": every component needs a \"type\" naming its kind";
                return false;
            }
            std::string type = c["type"].get<std::string>();
            const ComponentKind* kind = ComponentRegistry::Get().Find(type);
            if (!kind) {
                error = where + ": unknown component '" + type + "'";
                return false;
            }
            Template::ComponentEntry entry;
            entry.kind = kind;
            if (auto en = c.find("enabled"); en != c.end()) {
                if (!en->is_boolean()) {
                    error = where + ", component '" + type + "', field 'enabled': expected true or false";
                    return false;
                }
                entry.enabled = en->get<bool>();
            }
            // The layer is the whole component object, including `type` and `enabled`; Validate
            // and Instantiate step over those two keys.
            entry.layers.push_back({&c, scope, file});
            t.nodes[size_t(index)].components.push_back(std::move(entry));
        }
    }
    if (auto childIt = obj.find("children"); childIt != obj.end()) {
        if (!childIt->is_array()) {
            error = where + ", field 'children': expected a list";
            return false;
        }
        // A copy of the path: expanding a child grows t.nodes, which would leave a reference dangling.
        for (const auto& c : *childIt)
            if (!Expand(t, c, file, index, scope, std::string(t.nodes[size_t(index)].path), depth + 1, error))
                return false;
    }
    return true;
}

// Decodes the fields of each node, copied ones included, into throwaway components. Copied nodes
// are checked again because they now carry `set` layers and sit in a larger tree. Failures surface
// here, with file, object and field named, rather than when a copy is built.
bool TemplateLibrary::Validate(Template& t, std::string& error) {
    for (const auto& node : t.nodes) {
        for (const auto& entry : node.components) {
            // One scratch component takes the entry's layers in turn, as the real one will.
            auto scratch = entry.kind->create();
            for (const auto& layer : entry.layers) {
                DecodeContext ctx;
                ctx.validateOnly = true;
                ctx.library = this;
                // No objects exist yet, so a path that resolves is answered with a non-null
                // address. A decoder may compare it with null but must not follow it while
                // `validateOnly` is set.
                static SceneObject* const kMarker = reinterpret_cast<SceneObject*>(uintptr_t(1));
                ctx.resolveObject = [&](std::string_view p) -> SceneObject* {
                    return t.Resolve(layer.scope, p) >= 0 ? kMarker : nullptr;
                };
                // With no live components to inspect, the test is put to the prototype of each
                // kind listed on the target node.
                ctx.hasComponent = [&](std::string_view p, const std::function<bool(const Component&)>& isA) {
                    int i = t.Resolve(layer.scope, p);
                    if (i < 0) return false;
                    for (const auto& c : t.nodes[size_t(i)].components)
                        if (isA(*c.kind->prototype)) return true;
                    return false;
                };
                for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it) {
                    if (it.key() == "type" || it.key() == "enabled") continue;
                    // A lambda, so the text is built only on failure. It names the file the layer
                    // came from, which for a `set` value is the copying file and not the one that
                    // defined the object.
                    auto where = [&] {
                        return ObjectMsg(layer.file, node.path) + ", component '" + entry.kind->name +
                               "', field '" + it.key() + "'";
                    };
                    const FieldInfo* field = entry.kind->FindField(it.key());
                    if (!field) {
                        error = where() + ": no such field";
                        return false;
                    }
                    if (!field->decode(*scratch, it.value(), ctx)) {
                        error = where() + ": " + ctx.error;
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

// Works in passes: make the objects, add their components, decode the fields, then activate. A
// field may refer to an object or component later in the list, so nothing is decoded until they
// exist. The template needs at least one node, which Expand provides for the root.
SceneObject& TemplateLibrary::Instantiate(const Template& t, Transform* parent) {
    Scene& scene = Engine::Current().GetScene();
    std::vector<SceneObject*> objs(t.nodes.size(), nullptr);
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const auto& n = t.nodes[i];
        Transform* p = n.parent < 0 ? parent : &objs[size_t(n.parent)]->transform;
        SceneObject& o = scene.CreateObject(n.name, p);
        // CreateObject makes an active object. `constructing` holds the hooks back, and
        // `activeInHierarchy` must be cleared because MarkActive passes over children that already
        // have it set, which would leave their Awake uncalled.
        o.constructing = true;
        o.activeInHierarchy = false;
        o.activeSelf = n.active;
        o.tag = n.tag;
        o.layer = n.layer.empty() ? 0 : scene.LayerIndex(n.layer);
        o.transform.SetLocalPosition(n.position);
        o.transform.SetLocalRotation(n.rotation);
        o.transform.SetLocalScale(n.scale);
        objs[i] = &o;
    }
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        for (const auto& entry : t.nodes[i].components) {
            Component& c = ComponentRegistry::AddTo(*objs[i], *entry.kind);
            // Set before activation: a disabled component still gets Awake then, but no OnEnable.
            c.enabled = entry.enabled;
        }
    }
    for (size_t i = 0; i < t.nodes.size(); ++i) {
        const auto& comps = objs[i]->components;
        for (size_t k = 0; k < t.nodes[i].components.size(); ++k) {
            const auto& entry = t.nodes[i].components[k];
            // Layers are applied in stored order, so a health of 10 from the copied file is
            // decoded first and a 25 from `set` replaces it.
            for (const auto& layer : entry.layers) {
                DecodeContext ctx;
                ctx.validateOnly = false;
                ctx.library = this;
                ctx.resolveObject = [&](std::string_view p) -> SceneObject* {
                    int at = t.Resolve(layer.scope, p);
                    return at >= 0 ? objs[size_t(at)] : nullptr;
                };
                for (auto it = layer.fields->begin(); it != layer.fields->end(); ++it) {
                    if (it.key() == "type" || it.key() == "enabled") continue;
                    const FieldInfo* field = entry.kind->FindField(it.key());
                    // The result is dropped because Load hands out only templates whose fields
                    // have passed the same decoding in Validate.
                    if (field) (void)field->decode(*comps[k], it.value(), ctx);
                }
            }
        }
    }
    // Cleared on the whole copy before the first hook runs. A hook may call SetActive or
    // AddComponent on another object of the copy, and neither activates anything while the flag is
    // set.
    for (SceneObject* o : objs) o->constructing = false;
    // The copy's objects were marked inactive after they were made.
    scene.NoteHierarchyChange();
    SceneObject& root = *objs[0];
    bool parentActive = !parent || parent->Object().ActiveInHierarchy();
    // One call at the root marks the active part of the tree and then runs the hooks. If the root
    // or its parent is inactive, no hook runs until a later activation.
    if (root.activeSelf && parentActive) root.PropagateActivation(true);
    return root;
}

// For paths that may be wrong: a load failure comes back as an error and no object is made.
Expected<SceneObject*> TemplateLibrary::Instantiate(std::string_view resourcePath, Transform* parent) {
    auto t = Load(resourcePath);
    if (!t) return Error{t.Message()};
    return &Instantiate(*t.Value(), parent);
}

// Has no way to report an error, so the reference must name a template that loads. Validate has
// already loaded the path of a reference read from a template field, and the cache normally
// answers here.
SceneObject& TemplateLibrary::Instantiate(const TemplateRef& ref, Transform* parent) {
    auto t = Load(ref.path);
    assert(t.Ok() && "Instantiate: the template reference was not checked when its owner loaded");
    return Instantiate(*t.Value(), parent);
}

// Returns names in the form Load accepts: "Enemies/Tank.json" under the assets folder becomes
// "Enemies/Tank". A missing folder gives an empty list.
std::vector<std::string> TemplateLibrary::AllResourcePaths() const {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(assetsDir, ec)) return out;
    for (auto it = std::filesystem::recursive_directory_iterator(assetsDir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(it->path(), assetsDir, ec);
        // Only the first folder is compared, so "Sounds/x.json" is left out while
        // "Enemies/Sounds/x.json" is listed.
        if (kDataFolders.count(rel.begin()->string())) continue;
        // The generic form uses forward slashes on each platform, matching how templates name each
        // other.
        auto s = rel.replace_extension().generic_string();
        out.push_back(s);
    }
    // Directory iteration has no defined order; sorting makes the list the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace scramble
