#pragma once
#include <cstddef>
#include <cstdint>

namespace ih {

/// GL objects of a quad drawn once per instance: four 2D corners (a triangle strip) at attribute 0,
/// and per-instance attributes of `vec4Count` vec4s, one after another in a struct of `stride`
/// bytes, at attributes 1, 2, ... Needs a current GL context; the VAO is left unbound.
struct GlInstancedQuad {
    uint32_t vao = 0, cornerBuffer = 0, instanceBuffer = 0;
    static GlInstancedQuad Create(const float (&corners)[8], std::size_t stride, uint32_t vec4Count);
};

} // namespace ih
