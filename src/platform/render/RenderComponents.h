#pragma once
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace scramble {

/// Registers the renderers, the light and the camera with their authored fields.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace scramble
