#pragma once
#include <string>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/core/Ref.h"
#include "runtime/core/Signal.h"
#include "runtime/render/VideoClip.h"
#include "runtime/ui/Image.h"

namespace rt {

// Plays a VideoClip into an interface image, on game time: Prepare (done on a later frame),
// Play, and the notifications a caller waits for. The platform's video playback stand-in.
class VideoPlayer : public Behaviour {
public:
    Ref<VideoClip> clip;        // serialized
    Ref<Image> targetImage;     // serialized; the image on the same object when left empty
    bool isLooping = false;     // serialized
    float playbackSpeed = 1;    // serialized

    static void Describe(Fields<VideoPlayer>& f) {
        f.Field("clip", &VideoPlayer::clip)
            .Field("targetImage", &VideoPlayer::targetImage)
            .Field("isLooping", &VideoPlayer::isLooping)
            .Field("playbackSpeed", &VideoPlayer::playbackSpeed);
    }

    Signal<VideoPlayer*> prepareCompleted;
    Signal<VideoPlayer*, const std::string&> errorReceived;
    // The end of the clip was reached (every pass when looping).
    Signal<VideoPlayer*> loopPointReached;

    // Readies the clip; prepareCompleted or errorReceived follows on a later frame.
    void Prepare();
    // Plays from where it is; prepares first when needed.
    void Play();
    void Pause();
    // Back to the start; it stays prepared.
    void Stop();

    bool isPrepared() const { return _prepared; }
    bool isPlaying() const { return _playing; }
    double time() const { return _time; }
    int frame() const { return _frame; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Show(int frame);

    bool _preparing = false;
    bool _prepared = false;
    bool _playing = false;
    bool _playWhenPrepared = false;
    double _time = 0;
    int _frame = -1;
    const VideoClip* _preparedClip = nullptr;
};

}  // namespace rt
