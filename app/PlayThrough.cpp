/*
 * Watches a run from the end of each frame and turns it into pictures, frame times and a closing
 * summary. AfterFrame feeds the kill point, times the frame, then hands it to OnSceneFrame, which
 * takes a change of the current scene's name as the end of one visit and the start of the next.
 * With pictures on, frames are drawn only on request, so one call asks for the next frame and the
 * following call reads it. OpenFromCommandLine picks the render backend, so it has to run before
 * the player is built; Finish closes the visit still open.
 */
#include "app/PlayThrough.h"

#include <algorithm>
#include <cstdio>

#include "app/Autoplay.h"
#include "game/counter/AutoplayRounds.h"
#include "game/counter/CounterSceneManager.h"
#include "game/data/CoinManager.h"
#include "game/data/CollectionLogicHandler.h"
#include "game/data/ScriptableAssetManager.h"
#include "game/data/ThemeManager.h"
#include "game/flow/StateManager.h"
#include "runtime/core/Application.h"
#include "runtime/core/Engine.h"
#include "runtime/core/KillPoint.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"
#include "runtime/platform/DataDirectory.h"
#include "runtime/render/ImageConversion.h"
#include "runtime/render/RenderSystem.h"
#include "runtime/render/Texture2D.h"

namespace sushi {
namespace {

using ST = AppConst::SceneType;
namespace fs = std::filesystem;

// Frames into a first visit at which its pictures are taken; the last kept frame is its end.
constexpr int64_t kArriveFrames = 90;
constexpr int64_t kWorkFrames = 450;
constexpr int64_t kKeepEveryFrames = 60;
constexpr int64_t kRoundEndFrames = 150;
// Four frames kept 60 apart span 180 frames, so a kitchen's end picture, taken from the oldest,
// lies that far before the newest; the extra frames kept at 90 and 450 on a first visit can
// shorten the span.
constexpr size_t kKeptFrames = 4;

bool IsKitchen(ST s) {
    return s == ST::NigiriAquariumScene || s == ST::NigiriKitchenScene || s == ST::GunkanKitchenScene ||
           s == ST::MakiKitchenScene;
}

std::string Joined(const std::vector<std::string>& parts, const char* none = "none") {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ",") + p;
    return out.empty() ? none : out;
}

// Works on its own copy because nth_element reorders the values. The index is q times the count,
// rounded down and capped at the last element: 5 values at 0.5 give 2.5, so index 2, the middle
// one; 4 values also give index 2, the upper of the two middle ones.
float Percentile(std::vector<float> v, double q) {
    if (v.empty()) return 0;
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

}  // namespace

std::string PlayThrough::ProgressLine() {
    std::vector<std::string> owned, collected;
    auto* themes = ThemeManager::Instance();
    for (const auto& row : ScriptableAssetManager::Instance()->Theme().ListTheme())
        if (themes->HasTheme(static_cast<ThemeManager::ThemeType>(row.id))) owned.push_back(row.name);
    for (const auto& [id, row] : ScriptableAssetManager::Instance()->Collection().GetDictionaryByOrder())
        if (CollectionLogicHandler::Instance()->IsCollected(id)) collected.push_back(std::to_string(id));
    return "coins " + std::to_string(CoinManager::Instance()->Get()) + "; themes " + Joined(owned, "Default") +
           "; current " + ThemeManager::ThemeName(themes->CurrentTheme()) + "; collected " + Joined(collected);
}

bool PlayThrough::OpenFromCommandLine() {
    if (auto point = rt::CommandLine::Get("kill-at")) {
        if (!rt::KillPoint::Arm(*point)) {
            rt::Log::Error("--kill-at needs frame:N or write:K (N, K from 1), not '{}'", *point);
            return false;
        }
        rt::KillPoint::set_lastWords([] {
            // The kill may come before the managers exist, when there is no progress to read.
            if (!rt::Engine::HasCurrent() || !ScriptableAssetManager::HasInstance()) return std::string("no progress yet");
            return ProgressLine();
        });
    }
    if (auto dir = rt::CommandLine::Get("screenshots")) {
        if (dir->empty()) {
            rt::Log::Error("--screenshots needs a folder");
            return false;
        }
        _shotDir = *dir;
        std::error_code ec;
        fs::create_directories(_shotDir, ec);
        if (ec) {
            rt::Log::Error("--screenshots: cannot make {}: {}", _shotDir.string(), ec.message());
            return false;
        }
        _shots = true;
        rt::RenderSystem::SetDefaultBackend(rt::BackendKind::OffscreenGL);
    }
    _frameStats = rt::CommandLine::Has("frame-stats");
    return true;
}

void PlayThrough::AfterFrame(int64_t frame) {
    rt::KillPoint::FrameEnded(frame);
    if (_frameStats) {
        // Measured, never fed back: the wall clock says how fast, not what happens.
        const auto now = std::chrono::steady_clock::now();
        // The time goes to the scene seen at the end of the previous frame, since OnSceneFrame
        // updates the visit only afterwards. The first frame has no earlier end to measure from.
        if (frame > 1 && !_visit.scene.empty())
            _frameMs[_visit.scene].push_back(std::chrono::duration<float, std::milli>(now - _lastFrameEnd).count());
        _lastFrameEnd = now;
    }
    OnSceneFrame(frame);
}

void PlayThrough::OnSceneFrame(int64_t frame) {
    if (!StateManager::HasInstance()) return;
    const ST now = StateManager::Instance()->GetCurrentScene();
    const std::string name = EnumName(now);
    if (name != _visit.scene) {
        // Before _visit and _kept are replaced: the closing picture is made from both.
        EndVisit();
        // Whether this is a first visit is asked before the name is added below; on a return
        // emplace changes nothing, so the scene keeps its number.
        _visit = {name, frame, !_pictured.count(name), IsKitchen(now)};
        // Numbered in order of the first visit.
        _pictured.emplace(name, static_cast<int>(_pictured.size()) + 1);
        _visited.push_back(name);
        _kept.clear();
    }
    if (!_shots) return;
    auto& rs = rt::RenderSystem::Get();
    rs.set_drawOnlyWhenAsked(true);
    if (!_roundEndPictured) OnRoundFrame(frame);
    // Arriving and mid-work on the first visit; the end of every visit (the last one's stays),
    // so a kitchen left for a cut-scene and come back to ends on the finished piece.
    const int64_t t = frame - _visit.enteredFrame;
    auto wanted = [&](int64_t at) {
        return (_visit.pictured && (at == kArriveFrames || (_visit.kitchen && at == kWorkFrames))) || at % kKeepEveryFrames == 0;
    };
    // The frame of arrival is left out: 0 is a multiple of 60 too, but this visit has not asked
    // for a drawing yet.
    if (t > 0 && wanted(t)) {
        _kept.push_back(rs.ReadScreen());
        if (_kept.size() > kKeptFrames) _kept.pop_front();
        if (_visit.pictured && t == kArriveFrames) Picture(_visit.scene, _kept.back());
        if (_visit.pictured && _visit.kitchen && t == kWorkFrames) Picture(_visit.scene + "-work", _kept.back());
    }
    // Asked one frame ahead: for a scene first entered at frame 200, the request goes out at frame
    // 289, where t + 1 is 90, and the screen is read at frame 290.
    if (wanted(t + 1)) rs.DrawNextFrame();
}

void PlayThrough::OnRoundFrame(int64_t frame) {
    // The round-end card, once it has popped up over the ending.
    const int rounds = AutoplayRounds::totals().rounds;
    // Set once, by the first round that ends: if the count rises at frame 1000, the card is
    // requested at 1149 and read at 1150. A negative value means no round has ended yet.
    if (rounds != _rounds && _roundEndFrame < 0) _roundEndFrame = frame + kRoundEndFrames;
    _rounds = rounds;
    if (_roundEndFrame < 0) return;
    auto& rs = rt::RenderSystem::Get();
    if (frame + 1 == _roundEndFrame) rs.DrawNextFrame();
    if (frame == _roundEndFrame) Picture("RoundEnd", rs.ReadScreen());
}

void PlayThrough::EndVisit() {
    // A visit left before its 60th frame has kept nothing and gets no end picture.
    if (!_shots || _visit.scene.empty() || _kept.empty()) return;
    // A short visit (a dialog, a cut-scene) is pictured by the last frame kept of it.
    // A kitchen's piece is carried off before it closes: its end is a few seconds earlier.
    Picture(_visit.scene + "-end", _visit.kitchen ? _kept.front() : _kept.back());
}

void PlayThrough::Picture(const std::string& name, const std::vector<rt::Color32>& pixels) {
    auto& rs = rt::RenderSystem::Get();
    rt::Texture2D shot(rs.screenWidth(), rs.screenHeight());
    // Pixels kept from before a change of screen size no longer fit the new texture; such a
    // picture is dropped.
    if (pixels.size() != shot.pixels().size()) return;
    shot.mutablePixels() = pixels;
    const auto png = rt::ImageConversion::EncodeToPNG(shot);
    char prefix[8];
    const auto number = _pictured.find(_visit.scene);
    // The number is that of the current visit's scene, so its arrival, work and end pictures share
    // a prefix: the third scene gives 03-. A later visit writes the same end file again.
    std::snprintf(prefix, sizeof prefix, "%02d-", number != _pictured.end() ? number->second : 0);
    const fs::path file = _shotDir / (prefix + name + ".png");
    if (name == "RoundEnd") _roundEndPictured = true;
    if (png.empty() || !rt::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size())))
        rt::Log::Error("--screenshots: could not write {}", file.string());
    else
        _written.insert(file.filename().string());
}

void PlayThrough::Finish() {
    EndVisit();
    _visit = {};
    // A scene enters _frameMs together with its first time, so max_element never gets an empty
    // list.
    if (_frameStats)
        for (const auto& [scene, ms] : _frameMs)
            fmt::print("frame times: {} frames {} p50 {:.3f} ms p99 {:.3f} ms max {:.3f} ms\n", scene, ms.size(),
                       Percentile(ms, 0.5), Percentile(ms, 0.99), *std::max_element(ms.begin(), ms.end()));
    if (!rt::CommandLine::Has("autoplay") || !ScriptableAssetManager::HasInstance()) return;
    const auto& totals = AutoplayRounds::totals();
    const int taps = rt::Engine::HasCurrent() ? rt::Engine::Current().Service<Autoplay>().taps() : 0;
    std::vector<std::string> scenes;
    for (const auto& s : _visited)
        if (std::find(scenes.begin(), scenes.end(), s) == scenes.end()) scenes.push_back(s);
    fmt::print("Play-through: frames {}; rounds {}; customers {}; reactions: {}; taps {}; {}\n", rt::Time::frameCount(),
               totals.rounds, totals.customers,
               totals.reactions.empty() ? std::string("none") : CounterSceneManager::CountsLine(totals.reactions), taps,
               ProgressLine());
    fmt::print("Scenes visited: {}\n", Joined(scenes));
    if (_shots) fmt::print("Screenshots: {} in {}\n", _written.size(), _shotDir.string());
}

}  // namespace sushi
