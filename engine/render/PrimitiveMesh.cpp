/*
 * Generates the vertices, normals and triangle indices of the built-in shapes, centred on the
 * origin. The first Get builds every type at once and keeps the meshes for the rest of the run;
 * later calls just look one up. Each shape function fills a MeshData through a Builder, adding
 * vertices and joining the returned indices into triangles, and Build measures the bounding radius
 * last. Where a flat face meets another surface the vertices are doubled, since one vertex holds
 * only one normal.
 */
#include "engine/render/PrimitiveMesh.h"

#include <array>
#include <cmath>

namespace ih {

namespace {

constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    explicit Builder(MeshData& m) : m_(m) {}
    // Returns the new vertex's index. The normal may have any length but zero. Indices of 16 bits
    // limit a mesh to 65536 vertices; the largest here, the round shapes, have 204.
    uint16_t Vertex(const Vec3& p, const Vec3& n) {
        m_.positions.push_back(p);
        m_.normals.push_back(glm::normalize(n));
        return uint16_t(m_.positions.size() - 1);
    }
    // Orders the triangle so that its geometric normal agrees with the vertex normals; the
    // generators then need not track winding by hand.
    void Tri(uint16_t a, uint16_t b, uint16_t c) {
        const auto& P = m_.positions;
        const auto& N = m_.normals;
        // With normals pointing up, a = (0, 0, 0), b = (1, 0, 0) and c = (0, 0, 1) give g = (0,
        // -1, 0), so b and c are swapped.
        Vec3 g = Math::Cross(P[b] - P[a], P[c] - P[a]);
        if (Math::Dot(g, N[a] + N[b] + N[c]) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    // The corners must run around the edge, in either direction: the split is along a-c, and a
    // crossed order would make the triangles overlap.
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }

private:
    MeshData& m_;
};

void BuildBox(MeshData& m) {
    Builder b(m);
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {-1.f, 1.f}) {
            Vec3 n(0), u(0), v(0);
            n[axis] = s;
            // The two other axes span the face: for axis 1 (y), u runs along z and v along x.
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            Vec3 c = n * 0.5f;
            // C++ does not fix the order in which these arguments are evaluated, so the corners
            // may be stored in any order; only the returned indices matter.
            b.Quad(b.Vertex(c - u - v, n), b.Vertex(c + u - v, n), b.Vertex(c + u + v, n),
                   b.Vertex(c - u + v, n));
        }
}

void BuildPlane(MeshData& m) {
    Builder b(m);
    Vec3 n(0, 1, 0);
    b.Quad(b.Vertex({-0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, -0.5f}, n), b.Vertex({0.5f, 0, 0.5f}, n),
           b.Vertex({-0.5f, 0, 0.5f}, n));
}

// A disc of radius 0.5 at height y facing `up` (+1 or -1).
void Cap(Builder& b, int segments, float y, float up) {
    Vec3 n(0, up, 0);
    uint16_t c = b.Vertex({0, y, 0}, n);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments), a1 = 2 * kPi * float(i + 1) / float(segments);
        // Each segment adds two rim vertices of its own, so a cap of 16 segments has 33 with the
        // centre.
        b.Tri(c, b.Vertex({0.5f * std::cos(a0), y, 0.5f * std::sin(a0)}, n),
              b.Vertex({0.5f * std::cos(a1), y, 0.5f * std::sin(a1)}, n));
    }
}

void BuildCylinder(MeshData& m) {
    Builder b(m);
    constexpr int kSeg = 16;
    uint16_t first = 0;
    // Runs to kSeg inclusive: the seam column is stored twice, so the last side can use column i +
    // 1 without wrapping.
    for (int i = 0; i <= kSeg; ++i) {
        float a = 2 * kPi * float(i) / float(kSeg);
        Vec3 n(std::cos(a), 0, std::sin(a));
        uint16_t lo = b.Vertex({0.5f * n.x, -0.5f, 0.5f * n.z}, n);
        b.Vertex({0.5f * n.x, 0.5f, 0.5f * n.z}, n);
        if (i == 0) first = lo;
    }
    for (int i = 0; i < kSeg; ++i) {
        // Columns hold a bottom and then a top vertex, so side 3 joins vertices 6, 8, 9 and 7.
        uint16_t a = uint16_t(first + 2 * i);
        b.Quad(a, uint16_t(a + 2), uint16_t(a + 3), uint16_t(a + 1));
    }
    Cap(b, kSeg, 0.5f, 1);
    Cap(b, kSeg, -0.5f, -1);
}

void BuildCone(MeshData& m) {
    Builder b(m);
    constexpr int kSeg = 16;
    // Slant normal of a cone with radius 0.5 and height 1: (cos, 0.5, sin) normalised.
    for (int i = 0; i < kSeg; ++i) {
        float a0 = 2 * kPi * float(i) / float(kSeg), a1 = 2 * kPi * float(i + 1) / float(kSeg),
              am = (a0 + a1) / 2;
        // Each segment has its own tip vertex with the normal of its middle angle, because the
        // sides meet there facing different ways.
        uint16_t tip = b.Vertex({0, 0.5f, 0}, {std::cos(am), 0.5f, std::sin(am)});
        b.Tri(
            tip,
            b.Vertex({0.5f * std::cos(a0), -0.5f, 0.5f * std::sin(a0)}, {std::cos(a0), 0.5f, std::sin(a0)}),
            b.Vertex({0.5f * std::cos(a1), -0.5f, 0.5f * std::sin(a1)}, {std::cos(a1), 0.5f, std::sin(a1)}));
    }
    Cap(b, kSeg, -0.5f, -1);
}

// A sphere of radius 0.5; with `stretch` > 0 the upper half moves up and the lower half down by
// that much, and the gap between them is bridged (a capsule).
void BuildRound(MeshData& m, float stretch) {
    Builder b(m);
    constexpr int kSeg = 16, kRings = 10; // kRings even, so the equator is a ring
    std::vector<uint16_t> rows;
    int perRow = kSeg + 1;
    auto ring = [&](float phi, float shift) {
        for (int i = 0; i <= kSeg; ++i) {
            float a = 2 * kPi * float(i) / float(kSeg);
            Vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
            rows.push_back(b.Vertex(n * 0.5f + Vec3(0, shift, 0), n));
        }
    };
    for (int r = 0; r <= kRings; ++r) {
        float phi = kPi * float(r) / float(kRings);
        if (r <= kRings / 2) ring(phi, stretch);
        if (r >= kRings / 2) ring(phi, -stretch); // the equator twice: top half's and bottom half's
    }
    // Eleven rings and the second equator make 12 rows; the equators are rows 5 and 6, so band r =
    // 5 lies between them.
    int rowCount = int(rows.size()) / perRow;
    for (int r = 0; r + 1 < rowCount; ++r)
        for (int i = 0; i < kSeg; ++i) {
            uint16_t a = rows[size_t(r * perRow + i)], c = rows[size_t((r + 1) * perRow + i)];
            uint16_t a1 = rows[size_t(r * perRow + i + 1)], c1 = rows[size_t((r + 1) * perRow + i + 1)];
            if (stretch == 0 && r == kRings / 2) continue; // the doubled equator has no gap to fill
            if (r == 0)
                b.Tri(a, c, c1); // the pole: one triangle per segment
            else if (r + 2 == rowCount)
                b.Tri(a, a1, c);
            else
                b.Quad(a, a1, c1, c);
        }
}

MeshData Build(PrimitiveType t) {
    MeshData m;
    switch (t) {
    case PrimitiveType::Box:
        BuildBox(m);
        break;
    case PrimitiveType::Cylinder:
        BuildCylinder(m);
        break;
    case PrimitiveType::Sphere:
        BuildRound(m, 0);
        break;
    case PrimitiveType::Cone:
        BuildCone(m);
        break;
    case PrimitiveType::Plane:
        BuildPlane(m);
        break;
    case PrimitiveType::Capsule:
        // Each half moves by 0.5, which gives a straight side 1 long and a capsule 2 high.
        BuildRound(m, 0.5f);
        break;
    case PrimitiveType::Count:
        break;
    }
    // Measured from the origin to the farthest vertex: a box corner lies at sqrt(0.75), about
    // 0.866.
    for (const Vec3& p : m.positions)
        m.boundingRadius = std::max(m.boundingRadius, glm::length(p));
    return m;
}

} // namespace

const MeshData& PrimitiveMesh::Get(PrimitiveType type) {
    // The language runs this initialiser once, even if several threads arrive together.
    static std::array<MeshData, size_t(PrimitiveType::Count)> meshes = [] {
        std::array<MeshData, size_t(PrimitiveType::Count)> a;
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = Build(PrimitiveType(i));
        return a;
    }();
    // A value out of range, Count included, gets the first mesh instead of reading past the array.
    return meshes[size_t(type) < meshes.size() ? size_t(type) : 0];
}

} // namespace ih
