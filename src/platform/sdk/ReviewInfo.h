#pragma once

namespace scramble {

/// What a successful review-flow request hands to the launch. A real store fills it with its own
/// token; the offline prompt needs nothing from it.
struct ReviewInfo {};

}  // namespace scramble
