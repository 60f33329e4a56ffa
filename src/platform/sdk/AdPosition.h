#pragma once

namespace scramble {

/// Where a banner sits on the screen. The game only uses the bottom-left corner; the other anchors
/// of a real SDK can join when something needs them.
enum class AdPosition { BottomLeft };

}  // namespace scramble
