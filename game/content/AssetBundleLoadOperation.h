#pragma once
#include <memory>
#include <optional>
#include <string>

#include "runtime/content/Archive.h"
#include "runtime/content/Manifest.h"
#include "runtime/scene/Scene.h"

namespace sushi {

// A load that callers wait on from a timed routine: `co_await rt::Until([p = op.get()] { return
// p->IsDone(); })` with the shared pointer kept in the routine.
// The manager updates every registered operation once a frame. Every operation finishes: with
// the archive's error, as cancelled, or with its request done.
class AssetBundleLoadOperation {
public:
    virtual ~AssetBundleLoadOperation() = default;
    // True while it needs further per-frame updates.
    virtual bool Update() = 0;
    virtual bool IsDone() = 0;

    const std::string& error() const { return m_DownloadingError; }
    bool isCanceled() const { return m_IsCanceled; }
    bool isError() const { return !m_DownloadingError.empty(); }

protected:
    // Ends the operation with `error` (logged as an error line once, when IsDone sees it).
    void Fail(std::string error) {
        if (m_DownloadingError.empty()) m_DownloadingError = std::move(error);
    }
    // Asks the manager for the archive; false when the operation is over (error or cancel),
    // true with `archive` set once it is open, true with none while it is not yet.
    bool PollArchive(const std::string& name, std::shared_ptr<rt::Archive>& archive);
    bool ReportErrorOnce();
    // IsDone before any request has started: over once an error or a cancel ends the wait.
    bool EndedBeforeRequest(const std::string& name);

    std::string m_DownloadingError;
    bool m_IsCanceled = false;
    bool _errorReported = false;
};

// Opens a scene stored in an archive, single or additive.
class AssetBundleLoadLevelOperation : public AssetBundleLoadOperation {
public:
    AssetBundleLoadLevelOperation(std::string assetBundleName, std::string levelName, bool isAdditive)
        : m_AssetBundleName(std::move(assetBundleName)), m_LevelName(std::move(levelName)), m_IsAdditive(isAdditive) {}

    bool Update() override;
    bool IsDone() override;

    const std::string& assetBundleName() const { return m_AssetBundleName; }
    const std::string& levelName() const { return m_LevelName; }
    // Whether the scene itself failed to build after the archive opened.
    bool sceneFailed() const { return m_Request && m_Request->isDone() && m_Request->failed(); }

private:
    std::string m_AssetBundleName, m_LevelName;
    bool m_IsAdditive = false;
    std::shared_ptr<rt::AsyncOperation> m_Request;
};

class AssetBundleLoadAssetOperation : public AssetBundleLoadOperation {
public:
    // The bytes of the loaded asset once done; none before, or when it failed.
    virtual const rt::ArchiveEntry* GetAsset() const = 0;
};

// Reads a named asset out of an archive on a later frame; with no asset name, every entry
// whose name ends with `type` (".json"), and GetAsset gives the first.
class AssetBundleLoadAssetOperationFull : public AssetBundleLoadAssetOperation {
public:
    AssetBundleLoadAssetOperationFull(std::string assetBundleName, std::optional<std::string> assetName, std::string type)
        : m_AssetBundleName(std::move(assetBundleName)), m_AssetName(std::move(assetName)), m_Type(std::move(type)) {}

    bool Update() override;
    bool IsDone() override;
    const rt::ArchiveEntry* GetAsset() const override;
    const std::shared_ptr<rt::ArchiveRequest>& request() const { return m_Request; }

protected:
    std::string m_AssetBundleName;
    std::optional<std::string> m_AssetName;
    std::string m_Type;
    std::shared_ptr<rt::ArchiveRequest> m_Request;
};

// Reads the manifest out of the platform's manifest archive; when it finishes the manager
// holds it.
class AssetBundleLoadManifestOperation : public AssetBundleLoadAssetOperationFull {
public:
    explicit AssetBundleLoadManifestOperation(std::string assetBundleName)
        : AssetBundleLoadAssetOperationFull(std::move(assetBundleName), std::string("AssetBundleManifest"), ".json") {}

    bool Update() override;
    bool IsDone() override;

private:
    bool _finished = false;  // the manager holds what it read (or the error)
};

}  // namespace sushi
