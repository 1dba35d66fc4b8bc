/*
 * Builds the loading scene in code: a canvas root, a background below it and three pictures on
 * that. The two loader components sit on the root, which stays active, while what they show starts
 * hidden. They reach the images through Refs filled in here.
 */
#include "game/content/LoadingScene.h"

#include <string>

#include "game/content/ABSceneLoader.h"
#include "game/content/SpriteAtlasLoaders.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Transform.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"

namespace sushi {
namespace {

// Anchors at opposite corners with no size difference make the rectangle follow its parent's size.
rt::RectTransform* Stretch(rt::GameObject* go) {
    auto* rect = go->AddComponent<rt::RectTransform>();
    rect->set_anchorMin({0, 0});
    rect->set_anchorMax({1, 1});
    rect->set_sizeDelta({0, 0});
    return rect;
}

}  // namespace

bool BuildLoadingScene(rt::Scene& scene) {
    rt::GameObject* root = rt::GameObject::Create("Loading", &scene);
    root->AddComponent<rt::RectTransform>();
    root->AddComponent<rt::Canvas>()->sortingOrder = 100;  // above the scene it covers

    rt::GameObject* bg = rt::GameObject::Create("Background", &scene);
    bg->transform()->SetParent(root->transform(), false);
    Stretch(bg);
    auto* bgImage = bg->AddComponent<rt::Image>();
    bgImage->color = rt::Color{0.98f, 0.94f, 0.86f, 1.0f};

    auto* atlas = root->AddComponent<LoadingSpriteAtlasLoader>();
    // Lets the loop fill the atlas loader's three separate fields by index; picture i goes to
    // entry i - 1.
    rt::Ref<rt::Image>* pictures[] = {&atlas->loading1, &atlas->loading2, &atlas->loading3};
    for (int i = 1; i <= 3; ++i) {
        rt::GameObject* pic = rt::GameObject::Create("Loading" + std::to_string(i), &scene);
        pic->transform()->SetParent(bg->transform(), false);
        auto* rect = pic->AddComponent<rt::RectTransform>();
        rect->set_sizeDelta({96, 96});
        // Gives x = -120, 0 and 120, a centred row with gaps of 24 between pictures 96 wide.
        rect->set_anchoredPosition({static_cast<float>((i - 2) * 120), 0});
        auto* image = pic->AddComponent<rt::Image>();
        image->raycastTarget = false;
        *pictures[i - 1] = rt::Ref<rt::Image>(image);
    }

    // Hidden from the first frame: the loader shows it only when a load takes a while.
    bgImage->set_enabled(false);
    // The background object itself stays active with only its image disabled, whereas the pictures
    // are switched off as whole objects.
    for (int i = 0; i < bg->transform()->childCount(); ++i) bg->transform()->GetChild(i)->gameObject()->SetActive(false);

    auto* loader = root->AddComponent<ABSceneLoader>();
    loader->background = rt::Ref<rt::Image>(bgImage);
    return true;
}

}  // namespace sushi
