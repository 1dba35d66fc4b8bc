/*
 * Holds an animator description as JSON text, a state machine steered by one bool and two
 * triggers.
 */
#pragma once

// The button animator the game's done and back buttons use: shown, hiding, hidden, showing, and
// the centred pose of the album's button.
namespace rt::testing {

// Hidden works both ways: true leads from Shown through Hiding to Hidden, false back through
// Showing. Hiding and Showing leave by exit time, so a change of the bool midway takes effect only
// after the clip. HideImmediately works from any state, but the bool should be true as well, or
// Hidden moves straight on to Showing.
inline constexpr const char* kAppearanceAnimator = R"({
  "parameters": [
    {"name": "Hidden", "type": "bool", "default": false},
    {"name": "HideImmediately", "type": "trigger"},
    {"name": "GoCenter", "type": "trigger"}
  ],
  "layers": [{
    "default": "Shown",
    "states": [
      {"name": "Shown", "length": 0.2, "loop": true},
      {"name": "Hiding", "length": 0.3},
      {"name": "Hidden", "length": 0.2, "loop": true},
      {"name": "Showing", "length": 0.3},
      {"name": "Center", "length": 0.5, "loop": true}
    ],
    "transitions": [
      {"from": "*", "to": "Hidden", "conditions": [{"parameter": "HideImmediately", "mode": "if"}]},
      {"from": "Shown", "to": "Hiding", "conditions": [{"parameter": "Hidden", "mode": "if"}]},
      {"from": "Hiding", "to": "Hidden", "exitTime": 1},
      {"from": "Hidden", "to": "Showing", "conditions": [{"parameter": "Hidden", "mode": "ifNot"}]},
      {"from": "Showing", "to": "Shown", "exitTime": 1},
      {"from": "Shown", "to": "Center", "conditions": [{"parameter": "GoCenter", "mode": "if"}]},
      {"from": "Hidden", "to": "Center", "conditions": [{"parameter": "GoCenter", "mode": "if"}]}
    ]
  }]
})";

}  // namespace rt::testing
