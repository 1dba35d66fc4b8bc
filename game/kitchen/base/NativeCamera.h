#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/render/Texture2D.h"

namespace sushi {

// The camera plug-in as the kitchens use it, over the runtime's front-camera stand-in: a
// picture "taken" is the stand-in's image file (a PNG), answered on the main thread a frame
// after the request, like a camera screen that returns.
class NativeCamera {
public:
    NativeCamera() = delete;

    enum class Permission : int { Denied = 0, Granted = 1, ShouldAsk = 2 };
    enum class PreferredCamera : int { Default = 0, Rear = 1, Front = 2 };
    // The path of the saved picture, or null when there is none (refused, cancelled).
    using PictureCallback = std::function<void(const std::string* path)>;

    static bool DeviceHasCamera();
    static bool IsCameraBusy();
    // Asks for a picture; the callback runs on a later frame unless the permission is denied.
    static Permission TakePicture(PictureCallback callback, int maxSize, bool saveAsJPEG, PreferredCamera camera);
    // The image at the path, scaled down to fit maxSize on its longer side; null when it cannot
    // be read.
    static std::unique_ptr<rt::Texture2D> LoadImageAtPath(const std::string& path, int maxSize, bool markNonReadable,
                                                          bool generateMipmaps, bool linearColorSpace);

    // Test seams: what the next requests answer.
    static void SetPermission(Permission permission);
    static void SetCancelPictures(bool cancel);
    // Delivers what is pending now (the engine does it once a frame).
    static void DeliverPending();

    static constexpr size_t kMaxImageBytes = 64u << 20;
};

}  // namespace sushi
