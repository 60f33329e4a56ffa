#pragma once
#include "platform/scene/SceneObject.h"

namespace scramble {

/// A small show/hide component.
class BaseSlot : public Component {
public:
    virtual void Open() { Object().SetActive(true); }
    virtual void Close() { Object().SetActive(false); }
};

}  // namespace scramble
