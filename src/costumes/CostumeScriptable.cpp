/*
 * Reads one costume record from JSON, strictly: an unknown key, a bad value or an absent body or
 * id fails the decode with a message in ctx.error. The fields gather in a local record, so a
 * failed decode leaves the caller's object untouched.
 */
#include "costumes/CostumeScriptable.h"

#include "platform/scene/FieldRules.h"

namespace scramble {

bool FieldCodec<CostumeScriptable>::Decode(const Json& j, DecodeContext& ctx, CostumeScriptable& out) {
    if (!j.is_object())
        return ctx.error = std::string("expected a costume record, got ") + JsonTypeName(j), false;
    CostumeScriptable record;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = true;
        if (it.key() == "costumeObject")
            ok = FieldCodec<TemplateRef>::Decode(it.value(), ctx, record.costumeObject);
        else if (it.key() == "cost")
            ok = FieldCodec<int>::Decode(it.value(), ctx, record.cost) &&
                 Rules::NotNegative()(record.cost, ctx);
        else if (it.key() == "id")
            ok = FieldCodec<std::string>::Decode(it.value(), ctx, record.id);
        else
            return ctx.error = "unknown key '" + it.key() + "' (a costume has costumeObject, cost and id)",
                   false;
        // Puts the key before the inner message, so a cost of -5 is reported as "cost: " and the
        // rule's own text.
        if (!ok) return ctx.error = it.key() + ": " + ctx.error, false;
    }
    // A record without a body or an id would only fail later, far from the file that holds it.
    if (!record.costumeObject.IsSet()) return ctx.error = "a costume needs a costumeObject", false;
    // An absent cost passes, unlike an absent id: it stays 0.
    if (record.id.empty()) return ctx.error = "a costume needs an id", false;
    out = std::move(record);
    return true;
}

}  // namespace scramble
