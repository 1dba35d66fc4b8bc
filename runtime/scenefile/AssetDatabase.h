#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "runtime/core/ComponentType.h"
#include "runtime/core/Object.h"

namespace rt {

class AssetSource;

// What a loader is handed: the entry's content path (with its extension), its bytes, and the
// source it came from (for assets that refer to other assets).
struct AssetLoadRequest {
    const std::string& path;
    const std::string& bytes;
    AssetSource& source;
};

// Makes an asset from bytes; null (after logging why) when the bytes are not one.
using AssetLoadFn = std::function<std::unique_ptr<Object>(const AssetLoadRequest&)>;

struct AssetLoader {
    std::string extension;                        // ".glb", with its dot
    std::vector<const std::type_info*> provides;  // the types a reference may ask this loader for
    AssetLoadFn load;

    bool Provides(const std::type_info& type) const;
};

// The loaders of asset files by extension, registered once by the modules that own the types.
class AssetDatabase {
public:
    // RegisterLoader<Texture2D, Texture>(".png", fn): answers requests for either type.
    template <typename T, typename... Bases>
    static bool RegisterLoader(std::string extension, AssetLoadFn fn) {
        static_assert((std::is_base_of_v<Bases, T> && ...), "a loader provides its type and its bases");
        return Register(AssetLoader{std::move(extension), {&typeid(T), &typeid(Bases)...}, std::move(fn)});
    }
    static bool Register(AssetLoader loader);

    // Loaders that can answer a request for `type` (every loader for Object), in registration order.
    static std::vector<const AssetLoader*> LoadersFor(const std::type_info& type);

    // A content path: segments of [A-Za-z0-9_.-] split by '/', none of them "." or "..".
    static bool IsSafePath(std::string_view path);
};

#define RT_REGISTER_ASSET_LOADER(T, ext, fn) \
    static const bool RT_CAT(_rt_asset_loader_, __LINE__) = ::rt::AssetDatabase::RegisterLoader<T>(ext, fn)

}  // namespace rt
