/*
 * Holds the render components' code that needs the engine or the registry: recolouring one
 * renderer, finding the main camera, and tying authored field names to members. The names
 * registered here are the ones authored data uses, so they can differ from the member names, as
 * "material" does for sharedMaterial.
 */
#include "platform/render/RenderComponents.h"

#include "platform/scene/FieldRules.h"

#include "platform/scene/Engine.h"

namespace scramble {

void MeshRenderer::SetColor(const Color& c) {
    // Other renderers may hold the same material, so it is copied before the change. Texture,
    // lighting, emission and cue carry over; an empty reference starts from the defaults.
    auto copy = std::make_shared<Material>(sharedMaterial ? *sharedMaterial.Get() : Material{});
    copy->color = c;
    sharedMaterial.material = copy;
}

Camera* Camera::Main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    for (Camera* c : e->GetScene().FindObjectsOfType<Camera>())
        if (c->isMain) return c;
    return nullptr;
}

void RegisterRenderComponents(ComponentRegistry& r) {
    r.Register<MeshRenderer>("MeshRenderer")
        .Field("material", &MeshRenderer::sharedMaterial)
        .Field("castShadows", &MeshRenderer::castShadows);
    r.Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("size", &SpriteRenderer::size);
    r.Register<Light>("Light")
        .Field("shadows", &Light::shadows)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity, Rules::NotNegative());
    r.Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView, Rules::Between(1, 179))
        .Field("nearClip", &Camera::nearClip, Rules::Positive())
        .Field("farClip", &Camera::farClip, Rules::Positive())
        .Field("cullingLayers", &Camera::cullingLayers)
        .Field("isMain", &Camera::isMain)
        .Field("clearColor", &Camera::clearColor)
        .Field("depth", &Camera::depth);
}

}  // namespace scramble
