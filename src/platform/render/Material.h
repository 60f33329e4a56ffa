#pragma once
// Materials are shared: every tile of a hidden floor points at the same "unknown" material, and
// switching a renderer's shared material is how tiles light up. Authored as a path into
// assets/Materials ("Materials/Red" reads assets/Materials/Red.json) or inline as {"color": ...}.
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/render/ColorCues.h"
#include "platform/scene/FieldCodec.h"
#include "platform/ui/SpriteRef.h"

namespace scramble {

struct Material {
    std::string name;
    Color color = Color::White();
    /// Drawn over the colour, e.g. a picture on a tile.
    SpriteRef texture;
    /// Lit by the sun (false: drawn at full colour, for glowing things).
    bool lit = true;
    /// Soft glow added to the lit colour, 0..1.
    float emission = 0;
    /// The colour this material tells a choice by ("cue": "red"): it then carries that colour's
    /// symbol over its faces, and the colour-blind palette replaces its colour. nullptr for
    /// materials whose colour tells nothing.
    const ColorCue* cue = nullptr;
};

using MaterialPtr = std::shared_ptr<const Material>;

struct MaterialRef {
    MaterialPtr material;
    const Material* Get() const { return material.get(); }
    explicit operator bool() const { return material != nullptr; }
    bool operator==(const MaterialRef& o) const { return material == o.material; }
};

template <>
struct FieldCodec<MaterialRef> {
    static bool Decode(const Json& j, DecodeContext& ctx, MaterialRef& out);
};

/// The loaded materials, shared by path.
class MaterialLibrary {
public:
    /// The material at "Materials/<name>", loaded once; nullptr with `error` set when it cannot load.
    static MaterialPtr Load(std::string_view path, std::string* error = nullptr);
    static MaterialPtr FromColor(const Color& c);
};

}  // namespace scramble
