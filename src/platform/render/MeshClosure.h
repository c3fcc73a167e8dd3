// Whether a mesh's back faces can be left out: a mesh is closed when every edge, with vertices
// that share a position counted as one, is walked once each way by its triangles (so no hole or
// loose sheet shows a back face), and outward when the signed volume of its triangles (the sum
// of p . (q x r)) is positive, which is how the mesh builder winds its solids. A union of closed
// pieces (a merged chunk of buildings) is closed too. Pure; meant for upload time, not for every
// frame.
#pragma once

namespace wh {

class Mesh;

enum class MeshClosure { Open, Outward, Inward };

MeshClosure ClosureOf(const Mesh& mesh);

}  // namespace wh
