/*
 * Turns the manager's archive state into operations a routine can wait on. The manager calls
 * Update until it returns false; until then Update polls for the archive and, once it is open,
 * starts a scene or asset request. After that IsDone follows the request itself. Without a
 * request, an error or a cancel ends the wait, so a caller must check the outcome after IsDone.
 */
#include "game/content/AssetBundleLoadOperation.h"

#include "game/content/AssetBundleManager.h"
#include "runtime/core/Log.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scenefile/ArchiveScenes.h"

namespace sushi {

bool AssetBundleLoadOperation::PollArchive(const std::string& name, std::shared_ptr<rt::Archive>& archive) {
    std::string error;
    bool canceled = false;
    LoadedAssetBundle* bundle = AssetBundleManager::GetLoadedAssetBundle(name, error, canceled);
    // Checked before the error, because aborted downloads leave an error too and would otherwise
    // look like failures.
    if (canceled) {
        // Nothing new starts while loading is cancelled: waiting on would never end.
        m_IsCanceled = true;
        return false;
    }
    if (!error.empty()) {
        Fail(error);
        return false;
    }
    // No bundle and no error means the archive or one of its dependencies is still on its way.
    if (bundle) archive = bundle->m_AssetBundle;
    return true;
}

bool AssetBundleLoadOperation::EndedBeforeRequest(const std::string& name) {
    if (!isError() && !m_IsCanceled) {
        // An error recorded before any update ran (no manager object yet) still ends the wait.
        std::shared_ptr<rt::Archive> unused;
        PollArchive(name, unused);
    }
    if (ReportErrorOnce()) return true;
    return m_IsCanceled;
}

bool AssetBundleLoadOperation::ReportErrorOnce() {
    if (m_DownloadingError.empty()) return false;
    if (!_errorReported) {
        // IsDone may be called many times; the flag keeps the log to one line while the result
        // stays true.
        _errorReported = true;
        AssetBundleManager::Log(AssetBundleManager::LogType::Error, m_DownloadingError);
    }
    return true;
}

bool AssetBundleLoadLevelOperation::Update() {
    if (m_Request || isError() || m_IsCanceled) return false;
    std::shared_ptr<rt::Archive> archive;
    if (!PollArchive(m_AssetBundleName, archive)) return false;
    if (!archive) return true;
    // Added first, because the scene request below gives only the scene's name and not its
    // archive.
    rt::ArchiveScenes::Add(archive);
    m_Request = rt::SceneManager::LoadSceneAsync(m_LevelName,
                                                 m_IsAdditive ? rt::LoadSceneMode::Additive : rt::LoadSceneMode::Single);
    if (!m_Request) Fail("The scene " + m_LevelName + " could not be loaded from " + m_AssetBundleName + ".");
    return false;
}

bool AssetBundleLoadLevelOperation::IsDone() {
    if (m_Request) return m_Request->isDone();
    return EndedBeforeRequest(m_AssetBundleName);
}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (m_Request || isError() || m_IsCanceled) return false;
    std::shared_ptr<rt::Archive> archive;
    if (!PollArchive(m_AssetBundleName, archive)) return false;
    if (!archive) return true;
    if (m_Type.empty() && !m_AssetName) {
        Fail("No asset name or type given for " + m_AssetBundleName + ".");
        return false;
    }
    // A given name wins over the type, so the manifest operation, which has both, reads by name.
    m_Request = m_AssetName ? archive->ReadAsync(*m_AssetName) : archive->ReadAllAsync(m_Type);
    if (!m_Request) Fail("The asset could not be read from " + m_AssetBundleName + ".");
    return false;
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    if (m_Request) return m_Request->isDone();
    return EndedBeforeRequest(m_AssetBundleName);
}

const rt::ArchiveEntry* AssetBundleLoadAssetOperationFull::GetAsset() const {
    if (!m_Request || !m_Request->ok()) return nullptr;
    return m_Request->first();
}

// The base Update returns false once its read has started, but this one must stay registered until
// the result is parsed and handed over.
bool AssetBundleLoadManifestOperation::Update() {
    if (_finished) return false;
    AssetBundleLoadAssetOperationFull::Update();
    if (isError() || m_IsCanceled) {
        _finished = true;  // a failed download ends the wait
        return false;
    }
    if (m_Request && m_Request->isDone()) {
        std::optional<rt::Manifest> manifest;
        if (const rt::ArchiveEntry* entry = GetAsset())
            manifest = rt::Manifest::Parse(entry->bytes, m_AssetBundleName + "/" + entry->name);
        if (!manifest) Fail(m_AssetBundleName + " holds no readable manifest.");
        // After a failed parse this stores an empty manifest, so later loads are refused with an
        // error.
        AssetBundleManager::SetManifest(std::move(manifest));
        _finished = true;
        return false;
    }
    return true;
}

bool AssetBundleLoadManifestOperation::IsDone() {
    // Waits for the hand-over and not just for the read, so the manager already holds the manifest
    // when a successful wait ends.
    if (!_finished) return false;
    ReportErrorOnce();
    return true;
}

}  // namespace sushi
