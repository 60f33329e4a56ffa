/*
 * Turns an authored shape name into a shared mesh while a component's fields are decoded, and
 * registers the field that uses it.
 */
#include "platform/mesh/MeshHolder.h"

namespace scramble {

// On failure `out` keeps its previous mesh and the reason goes into ctx.error; an unknown name
// also lists the valid ones.
bool FieldCodec<MeshRef>::Decode(const Json& j, DecodeContext& ctx, MeshRef& out) {
    if (!j.is_string())
        return ctx.error = std::string("expected a shape name, got ") + JsonTypeName(j), false;
    MeshPtr m = PrimitiveMeshes::Get(j.get<std::string>());
    if (!m) {
        std::string all;
        for (const auto& n : PrimitiveMeshes::Names()) {
            if (!all.empty()) all += ", ";
            all += n;
        }
        return ctx.error = "'" + j.get<std::string>() + "' is not a shape (" + all + ")", false;
    }
    out.mesh = std::move(m);
    return true;
}

void MeshHolder::Register(ComponentRegistry& registry) {
    registry.Register<MeshHolder>("MeshHolder").Field("mesh", &MeshHolder::mesh);
}

}  // namespace scramble
