#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class GameObject;

// How a scene load is reported: replacing every open scene, on top of them, or the app's first
// scene, loaded before anything asked for it.
enum class LoadSceneMode { Single = 0, Additive = 1, Initial = 4 };

const char* ToString(LoadSceneMode m);

// One loaded (or loading) scene. Built-in scenes have a build index; archive scenes report -1.
class Scene {
public:
    int handle() const { return _handle; }
    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLoaded() const { return _loaded; }
    bool isArchiveScene() const { return _fromArchive; }
    const std::vector<GameObject*>& roots() const { return _roots; }
    std::vector<GameObject*> GetRootGameObjects() const { return _roots; }
    int rootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class SceneManagerState;
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    int _handle = 0;
    std::string _name;
    int _buildIndex = -1;
    bool _loaded = false;
    bool _fromArchive = false;
    bool _persistent = false;  // the objects that survive scene loads
    std::vector<GameObject*> _roots;
};

// The progress of a scene load or unload; done on a later frame.
class AsyncOperation {
public:
    bool isDone() const { return _done; }
    bool failed() const { return _failed; }
    float progress() const { return _done ? 1.0f : _progress; }
    // Called when done (at once when already done).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend class SceneManagerState;
    void Finish(bool failed);
    bool _done = false;
    bool _failed = false;
    float _progress = 0;
    std::vector<std::function<void(AsyncOperation&)>> _callbacks;
};

// Builds a scene's objects into it. Returns false (after logging why) when it cannot; whatever
// it made is then removed.
using SceneBuilder = std::function<bool(Scene&)>;

// Finds scenes that are not built in (archive scenes) by name; an empty builder means "not found".
using SceneProvider = std::function<SceneBuilder(const std::string& name)>;

}  // namespace rt
