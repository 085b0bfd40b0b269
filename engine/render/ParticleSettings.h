#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/MathUtil.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ih {

class FieldVisitor;

/// Where new particles start and which way they fly, relative to the emitter's object.
/// Sphere: any direction, from inside a ball of `radius` (0: from the centre); Hemisphere:
/// directions within 90 degrees of the object's forward; Cone: directions within `angle` of
/// forward, from a disc of `radius` across it.
#define IH_PARTICLE_SHAPES(X) X(Sphere) X(Hemisphere) X(Cone)
enum class ParticleShape : uint8_t { IH_PARTICLE_SHAPES(IH_ENUM_MEMBER) };
/// How particles mix with what is behind them.
#define IH_PARTICLE_BLENDS(X) X(Alpha) X(Additive)
enum class ParticleBlend : uint8_t { IH_PARTICLE_BLENDS(IH_ENUM_MEMBER) };
/// World: particles stay where they were emitted (trails); Local: they move with the emitter.
#define IH_PARTICLE_SPACES(X) X(World) X(Local)
enum class ParticleSpace : uint8_t { IH_PARTICLE_SPACES(IH_ENUM_MEMBER) };

IH_ENUM_NAMES(ParticleShape, IH_PARTICLE_SHAPES)
IH_ENUM_NAMES(ParticleBlend, IH_PARTICLE_BLENDS)
IH_ENUM_NAMES(ParticleSpace, IH_PARTICLE_SPACES)

/// `count` particles at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0;
    int count = 10;
    void VisitFields(FieldVisitor& v);
};

/// A colour at a point of a particle's life (time 0 = born, 1 = dies).
struct ParticleColorKey {
    float time = 0;
    Color color{1, 1, 1, 1};
    void VisitFields(FieldVisitor& v);
};

/// A factor at a point of a particle's life (time 0..1).
struct ParticleFloatKey {
    float time = 0;
    float value = 1;
    void VisitFields(FieldVisitor& v);
};

/// The authored look and timing of a particle effect.
struct ParticleSettings {
    /// Seconds of one emission cycle, > 0.
    float duration = 1;
    /// Start a new cycle when one ends (bursts repeat).
    bool looping = false;
    /// Play when the component is enabled.
    bool playOnAwake = true;
    /// Ranges (min, max) each new particle picks from uniformly: seconds, metres per second,
    /// metres (diameter).
    Vec2 startLifetime{1, 1};
    Vec2 startSpeed{5, 5};
    Vec2 startSize{0.5f, 0.5f};
    Color startColor{1, 1, 1, 1};
    /// Multiples of 9.81 m/s² pulling down (negative: rising, like smoke).
    float gravityModifier = 0;
    /// Per second: the share of speed lost, 0..20.
    float drag = 0;
    /// Particles per second while emitting.
    float rateOverTime = 0;
    /// Particles per metre the emitter moves while emitting (trails).
    float rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Sphere;
    /// Metres, >= 0.
    float radius = 0;
    /// Cone half-angle in degrees, 0..90.
    float angle = 25;
    /// Multiplies startColor over life, interpolated between keys (none: constant).
    std::vector<ParticleColorKey> colorOverLifetime;
    /// Multiplies the size over life (none: constant).
    std::vector<ParticleFloatKey> sizeOverLifetime;
    ParticleSpace simulationSpace = ParticleSpace::World;
    ParticleBlend blend = ParticleBlend::Additive;
    /// Most particles alive at once, 1..10000; more are not emitted.
    int maxParticles = 200;
    /// 0: a different sequence per emitter; otherwise the same sequence every run.
    uint32_t seed = 0;

    void VisitFields(FieldVisitor& v);
    /// Colour and size factors at life fraction t (0..1).
    Color ColorAt(float t) const;
    float SizeAt(float t) const;
};

} // namespace ih
