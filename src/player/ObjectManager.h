#pragma once
#include "platform/scene/Template.h"
#include "shell/MonoManager.h"

namespace scramble {

/// The checkpoint hook: called whenever a contestant takes a new checkpoint.
class ObjectManager : public MonoManager<ObjectManager> {
public:
    /// Marker shown where a contestant takes a new checkpoint.
    TemplateRef checkpointObject;

    void GetCheckpoint(Transform& contestant);

    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
