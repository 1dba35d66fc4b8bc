// sushi-lane: the game. A window when a display exists, else the same frames headless.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/RunRecording.h"
#include "app/PlayThrough.h"
#include "game/app/GameOptions.h"
#include "game/sim/EconomySimulation.h"
#include "game/util/StateHashLog.h"
#include "runtime/core/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/Player.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ScreenCapture.h"
#include "runtime/core/LeakSuppressions.h"

namespace {

// Goes to stdout for --help and to stderr, with exit code 2, when the command line or the game
// options are refused. An option shown here without a value also has its name in the flags list in
// main.
const char* kHelp = R"(sushi-lane: a casual 3D sushi-restaurant game.

Usage: sushi-lane [options]
  --headless          run without a window (no display needed)
  --frames N          run N frames, then quit (headless default: 600)
  --seed S            seed of the random generator (default: from the clock)
  --data-dir D        persistent data directory (default: $XDG_DATA_HOME/sushi-lane)
  --content-url U     base URL of the content server (default: the baked folder, file://)
  --content-stall-seconds S  a content download that receives nothing for S seconds fails (default 120)
  --autoplay          a bot plays rounds through the input layer
  --stand-in-kitchens the test kitchen cooks every order instead of the kitchens (quick rounds)
  --counter           go straight to the counter (from the baked content folder)
  --theme NAME        with --counter: the counter in that theme (Default, Sushi, Tropical...)
  --screenshot FILE   write the last frame as a PNG (runs 30 frames unless --frames is given)
  --lang L            language of the texts (en, zh, ja)
  --screen WxH        screen size in pixels (default 1280x720)
  --dpi N             screen density (default 96)
  --offline           the device has no network
  --camera-image FILE a front camera whose pictures are this image
  --resources D       folder of the built-in resources (default: the baked one)
  --aquarium Y        go straight to the aquarium, the camera at height Y (0 top, -30 bottom)
  --fish-preview F    a caught fish (salmon, tuna...) lands on a board and is cut; its slices drop on rice
  --kappa-preview F   the kappa cut-scene with that fish's slices
  --nigiri FISH       go straight to the nigiri kitchen with that fish (Salmon, Tuna...), through the aquarium
  --state-hash-log F  every N frames, a line with a hash of the game's state (same seed and options: same file)
  --state-hash-every N  the N of --state-hash-log (default 60)
  --album             go straight to the collections album, through the counter
  --shop              go straight to the theme shop, through the counter
  --coins N           with --shop: set the coin balance to N first
  --gunkan TOPPING    go straight to the gunkan kitchen with that topping chosen (Ikura, Natto...)
  --gunkan-carousel   pour from the tank carousel instead of the finger's nozzles (with --gunkan, or in every gunkan kitchen of the run)
  --record FILE       write the game played (window or bot) as its inputs, to play again with --replay
  --replay FILE       play a recorded game again headless, frame for frame (with --state-hash-log to compare)
  --simulate N        play N rounds of the economy without rendering; writes a report, a CSV and plots
  --report-dir D      with --simulate: where the report goes (default: simulation)
  --maki FILLING      go straight to the maki kitchen with that filling chosen (Salmon, Egg...)
  --rounds N          with --autoplay: play N rounds, pressing replay between them (default 1)
  --screenshots DIR   a picture of each scene the run visits (kitchens also mid-work), into DIR
  --frame-stats       at the end, frame times by scene (p50, p99, max)
  --kill-at P         kill tests: the process kills itself at frame:N or at write:K (the K-th
                      side of a durable write), saying what it holds in memory first
  --help              this text
)";

}  // namespace

// Exit codes: 2 when the options, the replay or an output cannot be used, 1 when the player
// returned 0 but the last picture could not be saved, otherwise the code of the player or of the
// simulation.
int main(int argc, char** argv) {
    // Tells the parser which options stand alone; the others in the help text come with a value.
    const std::vector<std::string> flags = {"headless", "autoplay", "help", "offline", "counter", "stand-in-kitchens", "album", "shop", "gunkan-carousel", "frame-stats"};
    if (!rt::CommandLine::Parse(argc, argv, flags)) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    if (rt::CommandLine::Has("help")) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    // The simulation needs no player, so it leaves before a recording, a log or a window is set
    // up.
    if (rt::CommandLine::Has("simulate")) return sushi::RunEconomySimulationFromCommandLine();
    // Declared before the player, so it outlives the player and the frame hook that points to it;
    // its destructor also removes a replay's temporary directory on the early returns below.
    sushi::RunRecording recording;
    // Has to come before the other readers: it replaces the command line that ReadGameOptions, the
    // state log and the play-through take their settings from.
    if (!recording.PrepareReplay()) return 2;
    rt::PlayerOptions options;
    if (!sushi::ReadGameOptions(options)) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    sushi::StateHashLog stateLog;
    if (!stateLog.OpenFromCommandLine()) return 2;
    // After the options are read, since the header stores their seed and screen size, and before
    // the player is built from them, since recording switches lockstep on.
    if (!recording.OpenRecord(options)) return 2;
    sushi::PlayThrough playThrough;
    // Before the player too, as --screenshots changes the default render backend.
    if (!playThrough.OpenFromCommandLine()) return 2;
    rt::Player player(options);
    recording.Attach(player);
    // The picture of the last frame, taken while the window (if any) still stands; a run that
    // ends early is photographed when it ends.
    auto shot = rt::CommandLine::Get("screenshot");
    bool shotTaken = false, shotOk = true;
    player.afterFrame = [&](int64_t frame) {
        stateLog.AfterFrame(frame);
        playThrough.AfterFrame(frame);
        // With 30 frames asked for, the picture is taken after frame 30; a run that stops at frame
        // 12 never gets past this line and is left to the check after Run.
        if (!shot || frame != options.frames) return;
        shotTaken = true;
        shotOk = rt::ScreenCapture::CaptureScreenshot(*shot);
    };
    int code = player.Run();
    // The tap count and the progress line come from the engine and its managers, so this runs
    // while the player still exists.
    playThrough.Finish();
    if (shot && !shotTaken) shotOk = rt::ScreenCapture::CaptureScreenshot(*shot);
    // A failed picture only turns success into 1; an error code from the player is kept.
    if (!shotOk && code == 0) code = 1;
    recording.Finish();
    return code;
}
