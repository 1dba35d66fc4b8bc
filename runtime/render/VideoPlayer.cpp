/*
 * Runs a clip as a small state machine: the public calls mostly set flags, and Update acts on them
 * once per frame. Update first settles a requested preparation, then advances _time by scaled game
 * time and turns it into a frame index. Show clamps that index and hands the matching picture to
 * the image.
 */
#include "runtime/render/VideoPlayer.h"

#include <cmath>

#include "runtime/core/GameObject.h"
#include "runtime/core/Time.h"

namespace rt {

void VideoPlayer::Prepare() {
    // Tied to the clip pointer as well as the flag, so assigning another clip makes the next call
    // prepare again.
    if (_prepared && _preparedClip == clip.get()) return;
    _prepared = false;
    _preparing = true;
}

void VideoPlayer::Play() {
    if (_prepared && _preparedClip == clip.get()) {
        _playing = true;
        return;
    }
    _playWhenPrepared = true;
    Prepare();
}

void VideoPlayer::Pause() {
    _playing = false;
    // Cancels a Play still waiting for preparation; the preparation itself carries on.
    _playWhenPrepared = false;
}

void VideoPlayer::Stop() {
    Pause();
    _time = 0;
    if (_prepared) Show(0);
}

void VideoPlayer::Update() {
    if (_preparing) {
        _preparing = false;
        const VideoClip* c = clip.get();
        std::string error;
        if (!c) error = "no clip to play";
        else if (c->frames.empty() || c->frameRate <= 0) error = "the clip '" + c->name() + "' has no frames";
        if (!error.empty()) {
            _playWhenPrepared = false;
            errorReceived.Raise(this, error);
            return;
        }
        _prepared = true;
        _preparedClip = c;
        _time = 0;
        Show(0);
        // Raised before the waiting play is looked at, so a handler that calls Pause still cancels
        // it.
        prepareCompleted.Raise(this);
        if (_playWhenPrepared) {
            _playWhenPrepared = false;
            _playing = true;
        }
        return;  // the first picture stays up for this frame
    }
    if (!_playing || !_prepared) return;
    const VideoClip* c = clip.get();
    if (!c || c != _preparedClip) {
        _playing = false;
        _prepared = false;
        errorReceived.Raise(this, "the clip went away while playing");
        return;
    }
    _time += static_cast<double>(Time::deltaTime()) * playbackSpeed;
    if (_time >= c->length()) {
        if (isLooping) {
            // Keeps the overshoot: with a length of 2 and a rate of 10, a time of 2.25 becomes
            // 0.25 and shows frame 2.
            _time = std::fmod(_time, c->length());
        } else {
            _time = c->length();
            // Cleared before the notification, so a handler that calls Stop and then Play is not
            // overruled.
            _playing = false;
            Show(c->frameCount() - 1);
            loopPointReached.Raise(this);
            return;
        }
        Show(static_cast<int>(_time * c->frameRate));
        loopPointReached.Raise(this);
        return;
    }
    Show(static_cast<int>(_time * c->frameRate));
}

void VideoPlayer::Show(int frame) {
    const VideoClip* c = _preparedClip;
    if (!c || c->frames.empty()) return;
    if (frame < 0) frame = 0;
    if (frame >= c->frameCount()) frame = c->frameCount() - 1;
    _frame = frame;
    Image* image = targetImage.get();
    if (!image) image = GetComponent<Image>();
    if (image) image->sprite = c->frames[static_cast<size_t>(frame)];
}

void VideoPlayer::OnDestroy() {
    // The pictures go with the clip; the image must not keep them alive.
    Image* image = targetImage.get();
    if (!image) image = GetComponent<Image>();
    if (image && _preparedClip) image->sprite.reset();
    prepareCompleted.Clear();
    errorReceived.Clear();
    loopPointReached.Clear();
}

RT_REGISTER_COMPONENT(VideoPlayer);

}  // namespace rt
