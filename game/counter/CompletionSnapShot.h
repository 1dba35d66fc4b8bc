#pragma once
#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Texture2D.h"

namespace sushi {

// Photographs a finished plate that matches a collection recipe, for the album.
class CompletionSnapShot : public rt::Behaviour {
public:
    rt::Ref<rt::Camera> mainCamera;  // serialized

    static void Describe(rt::Fields<CompletionSnapShot>& f) { f.Field("mainCamera", &CompletionSnapShot::mainCamera); }

    // The centred square the photo keeps of a width × height screen, always inside the picture.
    static rt::RectInt PhotoSquare(int width, int height);

    void OnCollectionMatchedCallback(int collectionId);
    // Renders the camera, cuts the square and writes it as the entry's photo; false when it
    // could not be taken (the previous photo, if any, stays).
    bool CaptchaScreen(int collectionId);
    int photosTaken() const { return _photos; }

protected:
    void Start() override;

private:
    int _photos = 0;
};

}  // namespace sushi
