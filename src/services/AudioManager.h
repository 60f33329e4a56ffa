#pragma once
#include "shell/MonoManager.h"

namespace scramble {

/// Plays the game's seven clips through one audio source: three looping tunes and four effects.
class AudioManager : public MonoManager<AudioManager> {
public:
    static void Register(ComponentRegistry& registry);
};

}  // namespace scramble
