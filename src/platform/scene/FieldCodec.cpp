/*
 * Turns authored JSON values into numbers, colours and references, and writes a readable reason
 * into ctx.error when it refuses one. Each decoder checks the JSON type first, then the value, and
 * returns false on the first problem. List decoding goes through DecodeFloats and DecodeFloat, and
 * each level puts its own position in front of the inner message. References are looked up through
 * the callbacks of the context, which also says whether this is the validation pass or a real
 * copy.
 */
#include "platform/scene/FieldCodec.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>

#include "platform/scene/SceneObject.h"

namespace scramble {

const char* JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "a whole number";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
}

std::string OutOfRange(const Json& j, std::string_view what, double low, double high) {
    char range[96];
    // The text fits 96 bytes with any two doubles: %.10g takes at most 17 characters, as in
    // -1.797693135e+308, so the whole comes to 53.
    std::snprintf(range, sizeof range, " lies between %.10g and %.10g", low, high);
    return j.dump() + " is out of range: " + std::string(what) + range;
}

bool DecodeFloat(const Json& j, DecodeContext& ctx, float& out) {
    if (!j.is_number()) return ctx.error = std::string("expected a number, got ") + JsonTypeName(j), false;
    double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused together with
    // values such as 1e39.
    if (!(std::fabs(d) <= double(FLT_MAX)))
        return ctx.error = OutOfRange(j, "a number here", -double(FLT_MAX), double(FLT_MAX)), false;
    out = float(d);
    return true;
}

// `out` needs room for maxCount floats. Entries beyond the list's length keep what the caller put
// there, and a refusal halfway leaves the earlier entries already written.
bool DecodeFloats(const Json& j, DecodeContext& ctx, float* out, size_t minCount, size_t maxCount) {
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.error = "expected a list of " + std::to_string(minCount) +
                    (minCount == maxCount ? "" : " to " + std::to_string(maxCount)) + " numbers, got " +
                    (j.is_array() ? "a list of " + std::to_string(j.size()) : std::string(JsonTypeName(j)));
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.error = "entry " + std::to_string(i) + " is not a number", false;
        if (!DecodeFloat(j[i], ctx, out[i]))
            return ctx.error = "entry " + std::to_string(i) + ": " + ctx.error, false;
    }
    return true;
}

bool FieldCodec<Color>::Decode(const Json& j, DecodeContext& ctx, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            char* end = nullptr;
            // Eight digits fit an unsigned long, which has at least 32 bits. "#FF000080" gives
            // 0xFF000080: the upper part 0xFF0000 is the colour and the low byte 0x80 becomes an
            // alpha of 128/255, about 0.5.
            unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
            if (*end == '\0') {
                if (s.size() == 7)
                    out = Color::Hex(uint32_t(v));
                else
                    out = Color::Hex(uint32_t(v >> 8), float(v & 0xff) / 255.0f);
                return true;
            }
        }
        return ctx.error = "'" + s + "' is not a colour (write \"#RRGGBB\" or \"#RRGGBBAA\")", false;
    }
    // Starts at 1 so that a list of three channels comes out opaque.
    float v[4] = {1, 1, 1, 1};
    if (!DecodeFloats(j, ctx, v, 3, 4)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldCodec<Ref<SceneObject>>::Decode(const Json& j, DecodeContext& ctx, Ref<SceneObject>& out) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string())
        return ctx.error = std::string("expected an object path, got ") + JsonTypeName(j), false;
    SceneObject* o = ctx.resolveObject(j.get<std::string>());
    if (!o) return ctx.error = "no object at path '" + j.get<std::string>() + "'", false;
    // In validation the pointer is only a marker that the path exists, and making a Ref from it
    // would call Life() on it.
    out = ctx.validateOnly ? nullptr : o;
    return true;
}

bool DecodeComponentRef(const Json& j, DecodeContext& ctx, const std::function<bool(const Component&)>& isA,
                        const std::function<void(SceneObject*)>& assign) {
    if (j.is_null()) {
        assign(nullptr);
        return true;
    }
    if (!j.is_string())
        return ctx.error = std::string("expected an object path, got ") + JsonTypeName(j), false;
    std::string path = j.get<std::string>();
    SceneObject* o = ctx.resolveObject(path);
    if (!o) return ctx.error = "no object at path '" + path + "'", false;
    // The kind is tested only in this pass. A real copy hands over the object and leaves it to
    // `assign` to pick the component.
    if (ctx.validateOnly) {
        if (!ctx.hasComponent(path, isA))
            return ctx.error = "the object at '" + path + "' has no component of the referenced kind", false;
        assign(nullptr);
        return true;
    }
    assign(o);
    return true;
}

}  // namespace scramble
