/*
 * Runs the simulation as a command: it checks the arguments, gives the simulated player a scratch
 * folder, boots the engine headless, plays the rounds, writes the report and prints one summary
 * line. The data directory, seed and headless mode are set before the engine exists. The exit code
 * is 2 for a bad argument, 1 when the scratch folder, the plates or the report fail, and 0
 * otherwise.
 */
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

#include "game/app/AppConfig.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/sim/EconomyReport.h"
#include "game/sim/EconomySimulation.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Log.h"
#include "runtime/core/ParseNumber.h"
#include "runtime/core/Random.h"
#include "runtime/platform/DataDirectory.h"

namespace sushi {
namespace {

namespace fs = std::filesystem;


// Every visit and round stays in memory until the report is written, so this also bounds the size
// of a run.
constexpr int kMaxRounds = 1'000'000;

}  // namespace

// Tries the memory-backed folder first and moves on to the system's temporary one when it is
// missing or refuses a new folder.
std::filesystem::path EconomySimulation::ScratchDataDir() {
    for (const fs::path& base : {fs::path("/dev/shm"), fs::temp_directory_path()}) {
        std::error_code ec;
        if (!fs::is_directory(base, ec)) continue;
        // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
        // path afterwards.
        std::string tmpl = (base / "sushi-lane-simulation-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) return tmpl;
    }
    return {};
}

int RunEconomySimulationFromCommandLine() {
    int rounds = 0;
    const std::string n = rt::CommandLine::GetOr("simulate", "");
    // The lower bound also matters further down: the summary line reads rounds.back(), which needs
    // at least one round.
    if (!rt::ParseNumber(n, rounds) || rounds < 1 || rounds > kMaxRounds) {
        rt::Log::Error("--simulate needs a number of rounds from 1 to {}, not '{}'", kMaxRounds, n);
        return 2;
    }
    uint64_t seed = 1;
    if (auto s = rt::CommandLine::Get("seed"); s && !rt::ParseNumber(*s, seed)) {
        rt::Log::Error("--seed needs a whole number, not '{}'", *s);
        return 2;
    }
    const fs::path reportDir = rt::CommandLine::GetOr("report-dir", "simulation");
    if (reportDir.empty()) {
        rt::Log::Error("--report-dir needs a folder");
        return 2;
    }
    // Made only once all arguments are accepted, so a refused command leaves no folder behind.
    const fs::path scratch = EconomySimulation::ScratchDataDir();
    if (scratch.empty()) {
        rt::Log::Error("--simulate: no scratch folder could be made for the simulated player");
        return 1;
    }
    rt::DataDirectory::Set(scratch);
    rt::Random::InitState(seed);
    rt::Application::set_headless(true);
    int code = 0;
    {
        // The engine lives in its own scope so that it is shut down and destroyed before the
        // scratch folder is removed.
        rt::Engine engine;
        AppConfig::Instance();
        ScriptableAssetManager::Instance()->InitLoad();
        std::string error;
        auto plates = BotPlateLibrary::LoadBuiltIn(&error);
        // No early return here: the failure only sets the code, and control still reaches the
        // shutdown and the clean-up.
        if (!plates) {
            rt::Log::Error("--simulate: the bot's plates cannot be read: {}", error);
            code = 1;
        } else {
            const auto started = std::chrono::steady_clock::now();
            const auto result = EconomySimulation(*plates).Run(rounds);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            if (!EconomyReport::Write(result, seed, reportDir)) code = 1;
            long long coins = 0;
            for (const auto& r : result.rounds) coins += r.coins;
            // The time is the machine's, said for the reader; nothing simulated depends on it.
            fmt::print("simulate: {} rounds, {} visits, {} coins earned, album {}/{}, {} themes bought, in {:.2f} s; report in {}\n",
                       result.rounds.size(), result.visits.size(), coins, result.rounds.back().albumCollected, result.albumTotal,
                       result.boughtInRound.size(), seconds, (reportDir / "report.md").string());
        }
        engine.Shutdown();
    }
    std::error_code ec;
    // With an error code passed in, a failed removal neither throws nor changes the exit code.
    fs::remove_all(scratch, ec);
    return code;
}

}  // namespace sushi
