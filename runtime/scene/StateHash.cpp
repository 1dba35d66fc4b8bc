#include "runtime/scene/StateHash.h"

#include <cstdio>

#include "runtime/core/GameObject.h"
#include "runtime/core/Random.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace rt {

StateHash& StateHash::Add(const void* bytes, size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) _h = (_h ^ p[i]) * 0x100000001B3ull;
    return *this;
}

std::string StateHash::Hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(_h));
    return buf;
}

WorldState WorldState::Now() {
    WorldState w;
    StateHash scenes;
    for (int i = 0, n = SceneManager::sceneCount(); i < n; ++i) {
        const Scene* s = SceneManager::GetSceneAt(i);
        if (!s) continue;
        scenes.Add(s->name()).Add(s->buildIndex()).Add(s->isLoaded());
    }
    w.scenes = scenes.value();

    // In slot order: objects are made in the same order in runs of one game, so they sit in
    // the same slots.
    StateHash objects;
    for (size_t slot = 0, n = ObjectTable::Capacity(); slot < n; ++slot) {
        auto* go = dynamic_cast<GameObject*>(ObjectTable::At(slot));
        if (!go || go->IsDestroyed()) continue;
        const Transform* t = go->transform();
        objects.Add(static_cast<uint64_t>(slot)).Add(go->name()).Add(go->activeSelf());
        if (t) {
            const Vec3& p = t->localPosition();
            const Quat& q = t->localRotation();
            const Vec3& s = t->localScale();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z}) objects.Add(v);
        }
        ++w.objectCount;
    }
    w.objects = objects.value();

    // A stream not drawn from is where a stream not yet made would be: left out, so a stream an
    // earlier world made does not tell two equal worlds apart.
    Random::ForEachStream([&](const RandomStream& s) {
        if (s.draws() == 0) return;
        if (!w.random.empty()) w.random += ' ';
        w.random += s.name() + "=" + std::to_string(s.draws());
    });
    w.frame = static_cast<uint64_t>(Time::frameCount());
    return w;
}

}  // namespace rt
