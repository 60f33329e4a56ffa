/*
 * Paints a floor by walking exactly two levels below the group and handing its material to each
 * hexagon's renderer.
 */
#include "obstacles/HexagonGroupObject.h"

#include "obstacles/HexagonObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace scramble {

void HexagonGroupObject::Start() {
    // Cells without a HexagonObject are skipped; Renderer() looks the renderer up on demand, so
    // the hexagons need no earlier setup.
    for (Transform* row : GetTransform().Children())
        for (Transform* cell : row->Children())
            if (auto* hexagon = cell->Object().GetComponent<HexagonObject>())
                if (MeshRenderer* renderer = hexagon->Renderer()) renderer->sharedMaterial = material;
}

void HexagonGroupObject::Register(ComponentRegistry& r) {
    r.Register<HexagonGroupObject>("HexagonGroupObject").Field("material", &HexagonGroupObject::material);
}

}  // namespace scramble
