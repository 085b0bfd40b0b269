#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ih {

/// The built-in meshes. Each fits a 1 m cube centred on its origin, except the capsule (1 m wide,
/// 2 m tall along y) and the plane (1 m × 1 m in x and z, facing +y, drawn from above only).
/// Cylinder and cone stand along y; the cone's tip is at +y.
#define IH_PRIMITIVE_TYPES(X) X(Box) X(Cylinder) X(Sphere) X(Cone) X(Plane) X(Capsule)
enum class PrimitiveType : uint8_t { IH_PRIMITIVE_TYPES(IH_ENUM_MEMBER) Count };

IH_ENUM_NAMES(PrimitiveType, IH_PRIMITIVE_TYPES)

/// Triangles of a mesh. Front faces are wound so that Math::Cross(b - a, c - a) points out of the
/// surface (clockwise as seen from outside in the left-handed world).
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint16_t> indices;
    /// Radius of a sphere round the origin that holds every vertex, metres.
    float boundingRadius = 0;
};

namespace PrimitiveMesh {
/// The mesh of a primitive, built on first use and kept.
const MeshData& Get(PrimitiveType type);
} // namespace PrimitiveMesh

} // namespace ih
