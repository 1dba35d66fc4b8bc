#pragma once
#include <vector>

#include "game/app/Singleton.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Ref.h"

namespace sushi {

// Keeps the finished plates (in the order they were made) and the eaten ones (in the order they
// were eaten) between the kitchen, the completion scene and the counter. Handles, not pointers:
// a plate that is destroyed reads as gone instead of dangling.
class SushiContainer : public Singleton<SushiContainer> {
public:
    // Takes a finished plate: its physics goes (it rides the lane as one piece from now on) and it
    // is kept across scene loads, since the kitchen that made it closes before the counter shows it.
    void AddSushi(rt::GameObject* sushi);
    // The last plate handed over; null when none is kept or it is gone.
    rt::GameObject* GetLatestSushi() const;
    // Called when a customer bites: the plate becomes a root object, kept for the ending.
    void AddEatenSushi(rt::GameObject* sushi);
    // The eaten plates that still exist, in the order they were eaten.
    void GetEatenSushiArray(std::vector<rt::GameObject*>& out) const;
    void Clear();

    size_t SushiCount() const { return _sushiList.size(); }
    size_t EatenSushiCount() const { return _eatenSushiList.size(); }

private:
    static bool Contains(const std::vector<rt::Ref<rt::GameObject>>& list, const rt::GameObject* go);

    std::vector<rt::Ref<rt::GameObject>> _sushiList;
    std::vector<rt::Ref<rt::GameObject>> _eatenSushiList;
};

}  // namespace sushi
