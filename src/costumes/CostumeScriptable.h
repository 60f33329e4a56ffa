#pragma once
#include <string>

#include "platform/scene/Template.h"

namespace scramble {

/// One costume of the catalogue: its body template, its price and its id (also the key of its unlock
/// flag in the saved preferences).
struct CostumeScriptable {
    TemplateRef costumeObject;
    int cost = 0;
    std::string id;
};

template <>
struct FieldCodec<CostumeScriptable> {
    static bool Decode(const Json& j, DecodeContext& ctx, CostumeScriptable& out);
};

}  // namespace scramble
