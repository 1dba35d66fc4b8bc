#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/Behaviour.h"
#include "runtime/core/Fields.h"
#include "runtime/geometry/MeshSplit.h"

namespace rt {

class GameObject;
class Mesh;

// Makes the object's mesh cuttable. Ready on the object's first frame; `Split` then replaces the
// object by full copies (components, tag, layer, children), one per piece, each with its piece's
// mesh in the mesh filter and mesh collider and its own splitting component. Planes are in world
// space. Cut faces take their texture coordinates from the object's CutFaceUvMapper (whole texture
// when there is none).
class MeshSplitter : public Behaviour {
public:
    using PiecesCallback = std::function<void(const std::vector<GameObject*>& pieces)>;
    using BeforeCallback = std::function<void(GameObject* original)>;

    int shatterPieces = 4;  // serialized: cuts of Shatter

    static void Describe(Fields<MeshSplitter>& f) { f.Field("shatterPieces", &MeshSplitter::shatterPieces); }

    bool IsReady() const { return _ready; }
    // Called once when the splitter becomes ready (at once when it already is). One callback: a
    // second call replaces the first.
    void WhenReady(std::function<void()> callback);

    // Splits by each plane in turn (every piece by every later plane). `after` receives the new
    // objects before Split returns; the original is destroyed. False (and nothing changed) when the
    // splitter is not ready, the object has no readable mesh, or no plane cut it.
    bool Split(const std::vector<SplitPlane>& planes, const BeforeCallback& before = nullptr,
               const PiecesCallback& after = nullptr);
    // Breaks the object into pieces around a world point with `shatterPieces` cuts through it.
    bool Shatter(const Vec3& point, const PiecesCallback& after = nullptr);

    // The world-space centre of the mesh (mean of its vertices); the position without a mesh.
    Vec3 Center() const;
    // The mesh being cut (the mesh filter's).
    Mesh* mesh() const;
    // The reason of the last refused split.
    SplitStatus lastStatus() const { return _lastStatus; }

protected:
    void Start() override;

private:
    bool _ready = false;
    std::function<void()> _whenReady;
    SplitStatus _lastStatus = SplitStatus::Missed;
};

}  // namespace rt
