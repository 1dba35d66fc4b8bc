#pragma once
#include <string_view>

namespace rt {

// Names that arrive from outside (a manifest, an archive) and will become part of a URL or a
// file path. Segments are made of [A-Za-z0-9_.-] only and are never "." or "..".
class ContentName {
public:
    // One segment: an archive name ("counter_scene", "nigiri_scene.hd").
    static bool IsSafeArchiveName(std::string_view name);
    // Segments joined by '/': a content path inside an archive ("meshes/plate.glb").
    static bool IsSafePath(std::string_view path);
    // The part before the first '.', and the part after it (empty when there is none).
    static std::string_view BaseName(std::string_view name);
    static std::string_view Variant(std::string_view name);
};

}  // namespace rt
