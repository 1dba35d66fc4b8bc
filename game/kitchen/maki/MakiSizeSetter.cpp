/*
 * Maps a value from 0 to 1 to one of three bodies and to a y and z scale for it, while x stays at
 * the large body's initial width.
 */
#include "game/kitchen/maki/MakiSizeSetter.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Transform.h"

namespace sushi {

rt::GameObject* MakiSizeSetter::BodyOf(MakiBaseSize size) const {
    switch (size) {
        case MakiBaseSize::Small: return makiBaseS.get();
        case MakiBaseSize::Medium: return makiBaseM.get();
        case MakiBaseSize::Large: return makiBaseL.get();
    }
    return nullptr;
}

void MakiSizeSetter::SetScale(float value) {
    // Read once, before the first stretch: the large body's scale is overwritten below, so a later
    // read would take a stretched size as the full one. Without a large body it stays at 1, 1, 1.
    if (!_initialScaleTaken) {
        if (rt::GameObject* large = makiBaseL.get()) _initialScale = large->transform()->localScale();
        _initialScaleTaken = true;
    }
    const float v = std::clamp(value, 0.0f, 1.0f);
    const MakiBaseSize size = std::abs(v) < 1e-6f ? MakiBaseSize::Small : v <= 0.5f ? MakiBaseSize::Medium : MakiBaseSize::Large;
    if (size != _size || !_bodyChosen) {
        _size = size;
        _bodyChosen = true;
        for (MakiBaseSize s : {MakiBaseSize::Small, MakiBaseSize::Medium, MakiBaseSize::Large})
            if (rt::GameObject* body = BodyOf(s)) body->SetActive(s == size);
    }
    rt::GameObject* body = BodyOf(_size);
    if (!body) return;
    if (_size == MakiBaseSize::Small) {
        body->transform()->set_localScale({_initialScale.x, 1, 1});
        return;
    }
    // The medium body gets its own ramp: 0.25 gives t of about 0.83, and 0.5 gives about 1.33.
    const float t = _size == MakiBaseSize::Large ? v : (v + 0.5f - 0.33333334f) * 2;
    body->transform()->set_localScale({_initialScale.x, syariMinScale.y + (_initialScale.y - syariMinScale.y) * t,
                                       syariMinScale.z + (_initialScale.z - syariMinScale.z) * t});
}

RT_REGISTER_COMPONENT(MakiSizeSetter);

}  // namespace sushi
