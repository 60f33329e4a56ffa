/*
 * Turns JSON into materials that renderers share by pointer. A path goes through Load, which looks
 * in the cache, then reads, parses and decodes the file, and stores the result; an inline object
 * is decoded on the spot and never cached. Both routes use the same field decoder, so they accept
 * the same keys and report the same errors. Failures come back as a null pointer or false with a
 * message.
 */
#include "platform/render/Material.h"

#include <map>

#include "platform/core/FileBytes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace scramble {

namespace {
// Materials loaded from one assets folder, kept by that folder's template library.
struct MaterialCache {
    std::map<std::string, MaterialPtr, std::less<>> byPath;
};

// On success `out` points into the static cue table, so nothing owns or frees it. The lookup
// ignores case: "Red" finds the "red" cue. An unknown word leaves `out` null.
bool DecodeCue(const Json& j, DecodeContext& ctx, const ColorCue*& out) {
    std::string word;
    if (!FieldCodec<std::string>::Decode(j, ctx, word)) return false;
    out = FindColorCue(word);
    if (!out) ctx.error = "no colour cue '" + word + "' (one of: " + ColorCueWords() + ")";
    return out != nullptr;
}

// Fields left out keep the defaults of `m`. Decoding stops at the first bad or unknown key, when
// earlier fields may already be written, so callers drop `m` on false.
bool FromJson(const Json& j, Material& m, std::string& error) {
    DecodeContext ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = true;
        if (it.key() == "color")
            ok = FieldCodec<Color>::Decode(it.value(), ctx, m.color);
        else if (it.key() == "texture")
            ok = FieldCodec<SpriteRef>::Decode(it.value(), ctx, m.texture);
        else if (it.key() == "lit")
            ok = FieldCodec<bool>::Decode(it.value(), ctx, m.lit);
        else if (it.key() == "emission")
            ok = FieldCodec<float>::Decode(it.value(), ctx, m.emission);
        else if (it.key() == "cue")
            ok = DecodeCue(it.value(), ctx, m.cue);
        else
            ctx.error = "no such material field", ok = false;
        if (!ok) {
            error = "material field '" + it.key() + "': " + ctx.error;
            return false;
        }
    }
    return true;
}
}  // namespace

MaterialPtr MaterialLibrary::Load(std::string_view path, std::string* error) {
    Engine* engine = Engine::CurrentOrNull();
    // Without an engine there is no assets folder to cache for: the path is read as it stands.
    MaterialCache* cache = engine ? &engine->Templates().Resources<MaterialCache>() : nullptr;
    if (cache)
        if (auto it = cache->byPath.find(path); it != cache->byPath.end()) return it->second;
    std::filesystem::path dir = engine ? engine->Templates().AssetsDir() : std::filesystem::path{};
    auto text = FileBytes(dir / (std::string(path) + ".json"));
    std::string why;
    if (!text) {
        if (error) *error = "no material 'assets/" + std::string(path) + ".json'";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    m->name = std::string(path);
    try {
        Json j = Json::parse(*text);
        // `why` stays empty when the JSON is not an object, because FromJson is then not run; the
        // message below relies on that to tell the two cases apart.
        if (!j.is_object() || !FromJson(j, *m, why)) {
            if (error)
                *error = "assets/" + std::string(path) + ".json: " + (why.empty() ? "not an object" : why);
            return nullptr;
        }
    } catch (const Json::parse_error& e) {
        if (error) *error = "assets/" + std::string(path) + ".json: not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    // Reached only after a full decode, so a failed path is not remembered and the next Load reads
    // the file again.
    if (cache) cache->byPath[std::string(path)] = m;
    return m;
}

// Makes a new, nameless material on every call, even for the same colour.
MaterialPtr MaterialLibrary::FromColor(const Color& c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

bool FieldCodec<MaterialRef>::Decode(const Json& j, DecodeContext& ctx, MaterialRef& out) {
    // An explicit null clears the reference and counts as success.
    if (j.is_null()) return out = {}, true;
    if (j.is_string()) {
        std::string error;
        MaterialPtr m = MaterialLibrary::Load(j.get<std::string>(), &error);
        // `out` keeps its previous material when loading fails.
        if (!m) return ctx.error = error, false;
        out.material = m;
        return true;
    }
    if (j.is_object()) {
        // Two identical inline objects give two materials, which compare unequal because
        // MaterialRef compares pointers.
        auto m = std::make_shared<Material>();
        std::string error;
        if (!FromJson(j, *m, error)) return ctx.error = error, false;
        out.material = m;
        return true;
    }
    return ctx.error = std::string("expected a material path or {\"color\": ...}, got ") + JsonTypeName(j),
           false;
}

}  // namespace scramble
