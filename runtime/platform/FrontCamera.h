#pragma once
#include <optional>
#include <string>

namespace rt {

// Stand-in for the device's front camera: whether there is one comes from a setting
// ("--camera-image FILE" or a test), and a picture taken is that image file.
class FrontCamera {
public:
    static bool HasCamera();
    static void SetHasCamera(bool has, std::string pictureFile = {});
    // The file a picture comes from; none when there is no camera.
    static std::optional<std::string> PictureFile();
};

}  // namespace rt
