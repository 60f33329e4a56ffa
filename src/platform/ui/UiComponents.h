#pragma once
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpriteRef.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiRect.h"

namespace scramble {

/// Registers every interface element kind with its authored fields.
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace scramble
