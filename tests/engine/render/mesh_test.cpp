/*
 * Checks the built-in shapes as geometry: a first test rebuilds each mesh's bounding box from its
 * vertices, then walks the index list three at a time to see that every triangle has area and
 * faces outward. A second test sends each enumerator of PrimitiveType through its name and back.
 * Both go through static calls, so neither needs a window or a renderer object.
 */
#include "engine/render/PrimitiveMesh.h"

#include <gtest/gtest.h>

namespace ih {
namespace {

TEST(PrimitiveMeshTest, FrontFacesPointOutwardAndFitTheirBounds) {
    struct Case {
        PrimitiveType type;
        Vec3 half; // half extents of the documented size
    } cases[] = {{PrimitiveType::Box, {0.5f, 0.5f, 0.5f}},    {PrimitiveType::Cylinder, {0.5f, 0.5f, 0.5f}},
                 {PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}}, {PrimitiveType::Cone, {0.5f, 0.5f, 0.5f}},
                 {PrimitiveType::Plane, {0.5f, 0.f, 0.5f}},   {PrimitiveType::Capsule, {0.5f, 1.f, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumNames<PrimitiveType>::ToName(c.type));
        const MeshData& m = PrimitiveMesh::Get(c.type);
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        ASSERT_EQ(m.positions.size(), m.normals.size());
        // The box starts inside out, so the first vertex replaces both corners.
        Vec3 lo(1e9f), hi(-1e9f);
        for (const Vec3& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
            EXPECT_LE(glm::length(p), m.boundingRadius + 1e-5f);
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(hi[a], c.half[a], 1e-4f);
            EXPECT_NEAR(lo[a], -c.half[a], 1e-4f);
        }
        int wrong = 0, degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            uint16_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
            ASSERT_LT(std::max({a, b, d}), m.positions.size());
            // The length of g is twice the triangle's area and its direction follows the winding
            // a, b, d; reversing two indices flips its sign.
            Vec3 g = Math::Cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
            if (glm::length(g) < 1e-9f) {
                degenerate++;
                continue;
            }
            // Outward: along the vertex normals, and (all these shapes being convex) away from
            // the centre.
            Vec3 centroid = (m.positions[a] + m.positions[b] + m.positions[d]) / 3.f;
            if (Math::Dot(g, m.normals[a] + m.normals[b] + m.normals[d]) <= 0) wrong++;
            // The plane is left out because its triangles lie at y = 0, level with the centre: g
            // points along y, so its dot product with the centroid is 0.
            if (c.type != PrimitiveType::Plane && Math::Dot(g, centroid) <= 0) wrong++;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(degenerate, 0);
        for (const Vec3& n : m.normals)
            EXPECT_NEAR(glm::length(n), 1, 1e-4f);
    }
}

TEST(PrimitiveMeshTest, NamesReadBack) {
    for (int i = 0; i < int(PrimitiveType::Count); ++i) {
        // A value-initialised t already equals enumerator 0, so for i = 0 only the returned bool
        // shows that the lookup worked.
        PrimitiveType t{};
        ASSERT_TRUE(
            EnumNames<PrimitiveType>::FromName(EnumNames<PrimitiveType>::ToName(PrimitiveType(i)), t));
        EXPECT_EQ(int(t), i);
    }
    PrimitiveType t{};
    EXPECT_FALSE(EnumNames<PrimitiveType>::FromName("Teapot", t));
}

} // namespace
} // namespace ih
