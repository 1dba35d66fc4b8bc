#pragma once

namespace rt {

// The process-wide master fader of everything the game plays (0..1).
class AudioListener {
public:
    static float volume();
    static void set_volume(float v);
};

}  // namespace rt
