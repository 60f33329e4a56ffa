#pragma once
// One mesh on the GPU: interleaved positions and normals, indices, and a vertex array whose
// per-instance attributes (placement, colour, material switches) point into a shared stream.
#include <epoxy/gl.h>

#include "platform/mesh/Mesh.h"

namespace scramble {

/// Per-instance data of one draw, as the instanced shaders read it.
struct GlInstance {
    float model[16];
    float color[4];
    /// x: lit (1) or unlit (0); y: emission; z: 0 plain, 1 a picture on the faces, 2 a sprite quad, 3
    /// a colour's symbol repeated over the faces; w: the share faded out.
    float params[4];
};

class GlMesh {
public:
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    /// Uploads `mesh`. Round primitives are replaced by finer, smoothly shaded versions of the same
    /// shape, so that characters and balls read as round at any size.
    void Upload(const Mesh& mesh);
    /// Uploads `mesh` as it is, with no stand-in.
    void UploadExact(const Mesh& mesh);
    /// Draws `count` instances whose data starts `byteOffset` into `instanceBuffer`.
    void DrawInstanced(GLuint instanceBuffer, size_t byteOffset, int count) const;
    int IndexCount() const { return indexCount; }

    /// The finer stand-in drawn for a built-in round shape, or nullptr for other meshes.
    static MeshPtr SmoothStandIn(const Mesh& mesh);
    /// How finely a round part is drawn.
    enum class Detail { Fine, Coarse, Tiny };
    /// The detail for a round part `radiusPixels` in radius on screen (or in the shadow map): each
    /// level is kept while its outline strays from the true circle by under about two pixels.
    static Detail DetailFor(float radiusPixels);
    /// A coarser round stand-in for far or small instances and for the shadow map, or nullptr for
    /// shapes that have none or for `Detail::Fine`. The software renderers shade vertices on the
    /// game's own thread, so thirty figures of twenty round parts each must not all carry the fine
    /// mesh.
    static MeshPtr CoarseStandIn(const Mesh& mesh, Detail detail = Detail::Coarse);

private:
    GLuint vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
};

}  // namespace scramble
