#pragma once
// Rules an authored value keeps besides its type, declared once with its field in the registry:
//
//   r.Register<Rigidbody>("Rigidbody").Field("mass", &Rigidbody::mass, Rules::Positive());
//
// The loader checks them on every template it loads, so a value that breaks one is refused at boot with
// the file, the object and the field, exactly as a value of the wrong type is. Numbers must be positive
// where zero or less has no meaning (masses, radii, durations); whole numbers are already held to
// their type by the codec.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace scramble::Rules {

/// A number as a message shows it: whole numbers without a fraction, others with up to 10 digits.
std::string NumberText(double value);

inline auto Positive() {
    return [](const auto& value, DecodeContext& ctx) {
        if (value > 0) return true;
        ctx.error = NumberText(double(value)) + " is out of range: it must be greater than 0";
        return false;
    };
}

inline auto NotNegative() {
    return [](const auto& value, DecodeContext& ctx) {
        if (value >= 0) return true;
        ctx.error = NumberText(double(value)) + " is out of range: it must be 0 or more";
        return false;
    };
}

inline auto Between(double low, double high) {
    return [low, high](const auto& value, DecodeContext& ctx) {
        if (double(value) >= low && double(value) <= high) return true;
        ctx.error = NumberText(double(value)) + " is out of range: it must lie between " + NumberText(low) +
                    " and " + NumberText(high);
        return false;
    };
}

/// One kind a template's root must carry, by its registered name and a test on a prototype.
struct KindTest {
    std::string_view name;
    bool (*isA)(const Component&);
};

template <class K>
KindTest KindTestOf() {
    return {ComponentRegistry::Get().NameOf<K>(),
            [](const Component& c) { return dynamic_cast<const K*>(&c) != nullptr; }};
}

/// The template `ref` names, loaded (and so checked) by the library; nullptr for an empty reference or
/// where no library is at hand.
const Template* Referenced(const TemplateRef& ref, DecodeContext& ctx);

/// True when the root of `t` carries a component of every kind of `kinds`; otherwise sets ctx.error to
/// "'<path>' is not <what>: its root has no <kind>".
bool RootCarriesAll(const Template& t, const std::vector<KindTest>& kinds, std::string_view what,
                    DecodeContext& ctx);

/// A template reference whose template's root carries components of all of `Kinds`: an enemy template
/// must be a contestant, not a stage that every bot would copy whole.
template <class... Kinds>
auto RootCarries(std::string what) {
    return [what](const TemplateRef& ref, DecodeContext& ctx) {
        const Template* t = Referenced(ref, ctx);
        return !t || RootCarriesAll(*t, {KindTestOf<Kinds>()...}, what, ctx);
    };
}

}  // namespace scramble::Rules
