#pragma once
#include <string>

#include "platform/scene/FieldCodec.h"

namespace scramble {

/// A sprite by id: "Stages/Wobbly Heights", "Match/Star", "UI/Lock". The renderer draws it from an
/// image under assets/Sprites or from a picture it draws itself.
struct SpriteRef {
    std::string id;
    bool IsSet() const { return !id.empty(); }
    bool operator==(const SpriteRef& o) const { return id == o.id; }
};

template <>
struct FieldCodec<SpriteRef> {
    static bool Decode(const Json& j, DecodeContext& ctx, SpriteRef& out) {
        if (j.is_null()) return out = {}, true;
        if (!j.is_string())
            return ctx.error = std::string("expected a sprite id, got ") + JsonTypeName(j), false;
        out.id = j.get<std::string>();
        return true;
    }
};

}  // namespace scramble
