#pragma once
#include <string>
#include <vector>

#include "runtime/core/Component.h"
#include "runtime/core/Engine.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Signal.h"

namespace rt {

enum class TimelineWrap : int { None, Hold, Loop };

// A cut-scene clock: plays from 0 to `duration`, raises its markers as playback passes them and
// tells listeners when it stops (at the end with wrap None, or on Stop()).
class Timeline final : public Component {
public:
    float duration = 1;                   // serialized
    bool playOnAwake = false;             // serialized
    TimelineWrap wrapMode = TimelineWrap::None;  // serialized
    bool unscaledTime = false;            // serialized

    struct Marker {
        float time = 0;
        std::string name;
    };
    std::vector<Marker> markers;  // raised through `signal` when playback passes them

    static void Describe(Fields<Timeline>& f) {
        f.Field("duration", &Timeline::duration)
            .Field("playOnAwake", &Timeline::playOnAwake)
            .Field("wrapMode", &Timeline::wrapMode)
            .Field("unscaledTime", &Timeline::unscaledTime);
    }

    Signal<Timeline*> stopped;
    Signal<Timeline*, const std::string&> signal;

    void Play();     // from the current time; from 0 when stopped
    void Pause();
    void Resume();
    void Stop();     // back to 0; raises `stopped` when it was playing or paused
    bool playing() const { return _state == State::Playing; }
    bool paused() const { return _state == State::Paused; }
    double time() const { return _time; }
    void set_time(double t);

    void AddMarker(float time, std::string name);
    void Step(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    enum class State { Stopped, Playing, Paused };
    void RaiseMarkers(double from, double to, bool includeFrom);
    State _state = State::Stopped;
    double _time = 0;
    bool _fresh = false;
};

class Timelines : public EngineService {
public:
    void Add(Timeline* t);
    void Remove(Timeline* t);
    void Step();

private:
    std::vector<Ref<Timeline>> _live;
};

}  // namespace rt

RT_ENUM_NAMES(rt::TimelineWrap, {{"None", 0}, {"Hold", 1}, {"Loop", 2}});
