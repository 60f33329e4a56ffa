/*
 * Holds the shared parts of the field rules: printing numbers for messages, and looking into a
 * referenced template to see what its root carries.
 */
#include "platform/scene/FieldRules.h"

#include <cmath>
#include <cstdio>

namespace scramble::Rules {

std::string NumberText(double value) {
    char text[40];
    // 5 prints as "5" and 0.25 as "0.25". The 1e18 limit keeps %.0f well inside the buffer;
    // infinity and NaN take the other branch.
    if (value == std::trunc(value) && std::fabs(value) < 1e18)
        std::snprintf(text, sizeof text, "%.0f", value);
    else
        std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

const Template* Referenced(const TemplateRef& ref, DecodeContext& ctx) {
    if (!ref.IsSet() || !ctx.library) return nullptr;
    auto loaded = ctx.library->Load(ref.path);
    return loaded ? loaded.Value() : nullptr;
}

bool RootCarriesAll(const Template& t, const std::vector<KindTest>& kinds, std::string_view what,
                    DecodeContext& ctx) {
    // An empty template has no front node to inspect, so it passes.
    if (t.Nodes().empty()) return true;
    for (const KindTest& kind : kinds) {
        bool found = false;
        // Tests the prototype of each registered kind, so no component has to be created.
        for (const auto& entry : t.Nodes().front().components)
            found = found || kind.isA(*entry.kind->prototype);
        if (!found) {
            ctx.error = "'" + t.ResourcePath() + "' is not " + std::string(what) + ": its root has no " +
                        std::string(kind.name);
            return false;
        }
    }
    return true;
}

}  // namespace scramble::Rules
