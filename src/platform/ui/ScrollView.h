#pragma once
#include "platform/scene/Component.h"

namespace scramble {

/// A scrollable area; its vertical bar's value is 1 at the top and 0 at the bottom.
class ScrollView : public Component {
public:
    float verticalValue = 1;
};

}  // namespace scramble
