#pragma once
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bake {

// Sound descriptions (".sound.json") become 16-bit mono WAV files: a list of notes, each a
// frequency (0 for a rest), a length in seconds and an optional slide to another frequency,
// played with one wave shape and a short fade at both ends.
//   {"wave": "sine", "volume": 0.5, "vibrato": [6, 0.02], "notes": [[440, 0.2], [660, 0.3, 880]]}
// Optional, over the whole sound: "envelope" [[seconds, gain], ...] (straight lines between the
// points, held before the first and after the last), "lowpass" Hz or [from, to] (a
// one-pole filter whose cut-off slides from start to end; noise through it sounds like water).
constexpr const char* kSoundSuffix = ".sound.json";

std::optional<std::string> GenerateWav(const nlohmann::json& desc, std::string* error);

}  // namespace bake
