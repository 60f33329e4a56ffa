#pragma once
// How authored values in templates turn into component fields. Each field type has a codec;
// modules add codecs for their own types (materials, sprites, clips) by specialising FieldCodec.
//
// Decoding runs twice per component: once when the template loads, in validation mode, into a
// scratch instance (references are checked for existence but left empty), and once per copy, for
// real. So a template that decodes at load can always be copied.
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/scene/Ref.h"

namespace scramble {

class SceneObject;
class Component;
class TemplateLibrary;
class Template;
using Json = nlohmann::json;

struct DecodeContext {
    bool validateOnly = true;
    /// Finds an object of the template by its path relative to the component's template root ("." is
    /// the root). In validation mode it returns a non-null marker for paths that exist.
    std::function<SceneObject*(std::string_view path)> resolveObject;
    /// In validation mode: whether the object at `path` will carry a component satisfying `isA`.
    std::function<bool(std::string_view path, const std::function<bool(const Component&)>& isA)> hasComponent;
    TemplateLibrary* library = nullptr;
    std::string error;  // set by a codec that refuses the value
};

const char* JsonTypeName(const Json& j);

/// "<value> is out of range: <what> lies between <low> and <high>", with the value as authored.
std::string OutOfRange(const Json& j, std::string_view what, double low, double high);
/// `j` (a number) as a float, refusing a value past the float's range (it would turn into infinity).
bool DecodeFloat(const Json& j, DecodeContext& ctx, float& out);

template <class T, class Enable = void>
struct FieldCodec;  // no codec: a compile error names the field type

template <>
struct FieldCodec<bool> {
    static bool Decode(const Json& j, DecodeContext& ctx, bool& out) {
        if (!j.is_boolean())
            return ctx.error = std::string("expected true or false, got ") + JsonTypeName(j), false;
        out = j.get<bool>();
        return true;
    }
};

/// Whole numbers must fit their field's type: a value past it is refused, never truncated or wrapped.
/// A real with no fraction (3.0) counts as whole.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Decode(const Json& j, DecodeContext& ctx, T& out) {
        using Limits = std::numeric_limits<T>;
        bool fits = false;
        if (j.is_number_float()) {
            double d = j.get<double>();
            if (d != std::trunc(d))
                return ctx.error = std::string("expected a whole number, got ") + JsonTypeName(j), false;
            // max() + 1 is a power of two, so this bound is exact even where max() is not.
            fits = d >= double(Limits::min()) && d < double(Limits::max()) + 1.0;
            if (fits) out = static_cast<T>(d);
        } else if (j.is_number_unsigned()) {
            fits = j.get<uint64_t>() <= uint64_t(Limits::max());
            if (fits) out = static_cast<T>(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            int64_t v = j.get<int64_t>();
            fits = v >= 0 ? uint64_t(v) <= uint64_t(Limits::max())
                          : Limits::is_signed && v >= int64_t(Limits::min());
            if (fits) out = static_cast<T>(v);
        } else {
            return ctx.error = std::string("expected a whole number, got ") + JsonTypeName(j), false;
        }
        if (!fits)
            return ctx.error =
                       OutOfRange(j, "a whole number here", double(Limits::min()), double(Limits::max())),
                   false;
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static bool Decode(const Json& j, DecodeContext& ctx, float& out) { return DecodeFloat(j, ctx, out); }
};

template <>
struct FieldCodec<double> {
    static bool Decode(const Json& j, DecodeContext& ctx, double& out) {
        if (!j.is_number())
            return ctx.error = std::string("expected a number, got ") + JsonTypeName(j), false;
        out = j.get<double>();
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Decode(const Json& j, DecodeContext& ctx, std::string& out) {
        if (!j.is_string())
            return ctx.error = std::string("expected a string, got ") + JsonTypeName(j), false;
        out = j.get<std::string>();
        return true;
    }
};

bool DecodeFloats(const Json& j, DecodeContext& ctx, float* out, size_t minCount, size_t maxCount);

template <>
struct FieldCodec<Vec3> {
    static bool Decode(const Json& j, DecodeContext& ctx, Vec3& out) {
        float v[3];
        if (!DecodeFloats(j, ctx, v, 3, 3)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
};

template <>
struct FieldCodec<Vec2> {
    static bool Decode(const Json& j, DecodeContext& ctx, Vec2& out) {
        float v[2];
        if (!DecodeFloats(j, ctx, v, 2, 2)) return false;
        out = {v[0], v[1]};
        return true;
    }
};

/// Rotations are authored as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static bool Decode(const Json& j, DecodeContext& ctx, Quat& out) {
        float v[3];
        if (!DecodeFloats(j, ctx, v, 3, 3)) return false;
        out = Quat::Euler(v[0], v[1], v[2]);
        return true;
    }
};

/// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0..1.
template <>
struct FieldCodec<Color> {
    static bool Decode(const Json& j, DecodeContext& ctx, Color& out);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Decode(const Json& j, DecodeContext& ctx, std::vector<T>& out) {
        if (!j.is_array()) return ctx.error = std::string("expected a list, got ") + JsonTypeName(j), false;
        std::vector<T> values(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!FieldCodec<T>::Decode(j[i], ctx, values[i]))
                return ctx.error = "entry " + std::to_string(i) + ": " + ctx.error, false;
        out = std::move(values);
        return true;
    }
};

/// Maps with whole-number keys are authored as objects whose keys are decimal numbers. A key past the
/// range of int is refused (never wrapped onto a small one), and so are two keys for one number ("1", "01").
template <class V>
struct FieldCodec<std::map<int, V>> {
    static bool Decode(const Json& j, DecodeContext& ctx, std::map<int, V>& out) {
        if (!j.is_object()) return ctx.error = std::string("expected a map, got ") + JsonTypeName(j), false;
        std::map<int, V> values;
        for (auto it = j.begin(); it != j.end(); ++it) {
            char* end = nullptr;
            errno = 0;
            long long k = std::strtoll(it.key().c_str(), &end, 10);
            if (it.key().empty() || *end != '\0')
                return ctx.error = "key '" + it.key() + "' is not a whole number", false;
            if (errno == ERANGE || k < std::numeric_limits<int>::min() || k > std::numeric_limits<int>::max())
                return ctx.error = "key '" + it.key() + "' is out of range: a key here lies between " +
                                   std::to_string(std::numeric_limits<int>::min()) + " and " +
                                   std::to_string(std::numeric_limits<int>::max()),
                       false;
            if (values.count(int(k)))
                return ctx.error = "key '" + it.key() + "' names the number " + std::to_string(k) +
                                   " of an earlier key again",
                       false;
            if (!FieldCodec<V>::Decode(it.value(), ctx, values[int(k)]))
                return ctx.error = "key '" + it.key() + "': " + ctx.error, false;
        }
        out = std::move(values);
        return true;
    }
};

template <class V>
struct FieldCodec<std::map<std::string, V>> {
    static bool Decode(const Json& j, DecodeContext& ctx, std::map<std::string, V>& out) {
        if (!j.is_object()) return ctx.error = std::string("expected a map, got ") + JsonTypeName(j), false;
        std::map<std::string, V> values;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!FieldCodec<V>::Decode(it.value(), ctx, values[it.key()]))
                return ctx.error = "key '" + it.key() + "': " + ctx.error, false;
        out = std::move(values);
        return true;
    }
};

/// A reference to an object of the same template: its path from the template root, or null.
template <>
struct FieldCodec<Ref<SceneObject>> {
    static bool Decode(const Json& j, DecodeContext& ctx, Ref<SceneObject>& out);
};

bool DecodeComponentRef(const Json& j, DecodeContext& ctx, const std::function<bool(const Component&)>& isA,
                        const std::function<void(SceneObject*)>& assign);

/// A reference to a component of kind T on an object of the same template, by the object's path.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool Decode(const Json& j, DecodeContext& ctx, Ref<T>& out) {
        return DecodeComponentRef(
            j, ctx, [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [&out](SceneObject* o) { out = o ? FirstOf(o) : nullptr; });
    }
    static T* FirstOf(SceneObject* o);
};

/// Enumerations are authored by member name. Specialise EnumNames<E> with the table.
template <class E>
struct EnumNames;  // static constexpr std::pair<E, const char*> values[] = {...};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Decode(const Json& j, DecodeContext& ctx, E& out) {
        if (!j.is_string()) return ctx.error = std::string("expected a name, got ") + JsonTypeName(j), false;
        std::string s = j.get<std::string>();
        for (const auto& [value, name] : EnumNames<E>::values)
            if (s == name) {
                out = value;
                return true;
            }
        std::string all;
        for (const auto& [value, name] : EnumNames<E>::values) {
            if (!all.empty()) all += ", ";
            all += name;
        }
        ctx.error = "'" + s + "' is not one of " + all;
        return false;
    }
};

}  // namespace scramble
