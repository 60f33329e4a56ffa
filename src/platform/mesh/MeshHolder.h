#pragma once
// The mesh an object carries ("mesh": "box" on a template). Renderers draw it, mesh colliders
// collide with it and navigation markers hand it to the navigation builder, all in the object's
// world placement.
#include "platform/mesh/Mesh.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// A shared mesh, authored by its shape name.
struct MeshRef {
    MeshPtr mesh;
    const Mesh* Get() const { return mesh.get(); }
    explicit operator bool() const { return mesh != nullptr; }
};

template <>
struct FieldCodec<MeshRef> {
    static bool Decode(const Json& j, DecodeContext& ctx, MeshRef& out);
};

class MeshHolder : public Component {
public:
    /// The shape; "box" unless authored.
    MeshRef mesh{PrimitiveMeshes::Get("box")};

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
