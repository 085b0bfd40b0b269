// What the weapons sound like: bullets landing, explosions, every gun's shot, the rotor. A
// backend that records which clip each voice plays stands in for the speakers.
#include "WeaponWorld.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Template.h"
#include "game/data/BattleUnitData.h"
#include "game/weapons/Bullet.h"
#include "game/vehicle/PlayerHandler.h"
#include "game/weapons/ImpactSounds.h"

#include <filesystem>
#include <map>

namespace ih::test {
namespace {

// One Play call as the backend saw it. The parameters are those at the start of the voice; later
// updates are not recorded.
struct Heard {
    std::string clip;
    VoiceParams params;
};

// Gives every clip a numbered buffer, remembers the clip's name under that number and logs the
// name on each Play. The remaining calls do nothing, so a test sees which sounds were started but
// not how they went on.
class RecordingBackend final : public AudioBackend {
public:
    // The log belongs to the fixture and is only pointed to, so it must outlive this backend.
    explicit RecordingBackend(std::vector<Heard>* h) : heard(h) {}
    const char* name() const override { return "recording"; }
    uint32_t CreateBuffer(const AudioClip& clip) override {
        // Numbers start at 1, so 0 is never handed out as a buffer.
        names[++next] = clip.name();
        return next;
    }
    void DestroyBuffer(uint32_t) override {}
    int Play(uint32_t buffer, const VoiceParams& p) override {
        // A number that CreateBuffer did not hand out yields an empty name, so such a play is
        // still logged but matches no clip.
        heard->push_back({names[buffer], p});
        return int(heard->size()) - 1;
    }
    void Update(int, const VoiceParams&) override {}
    void Stop(int) override {}
    void SetListener(const Vec3&, const Quat&, float) override {}

private:
    std::vector<Heard>* heard;
    std::map<uint32_t, std::string> names;
    uint32_t next = 0;
};

class WeaponSoundTest : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        // Names are known only for buffers made through this test's backend, so the clip cache is
        // emptied before the new backend goes in.
        AudioClip::ClearCache();
        AudioSystem::Get().SetBackend(std::make_unique<RecordingBackend>(&heard));
        // Impacts of one kind are held back shortly after the last one, so without this reset an
        // earlier test could silence the first impact of the next.
        ImpactSounds::Reset();
    }
    void TearDown() override {
        // The recorder is replaced while the log it points to still exists, and before the world
        // is torn down.
        AudioSystem::Get().UseNullBackend();
        WeaponWorld::TearDown();
    }
    int Count(const std::string& clip) const {
        int n = 0;
        for (const Heard& h : heard)
            n += h.clip == clip;
        return n;
    }
    // The first play of the clip, or null when it was not heard. The pointer leads into the log
    // and may dangle once another sound is played.
    const Heard* Find(const std::string& clip) const {
        for (const Heard& h : heard)
            if (h.clip == clip) return &h;
        return nullptr;
    }
    // How loud a source on the player's truck is at the chase camera, 0..1.
    static float AtCamera(const AudioSource& s) {
        // The truck is taken to stand at the origin, so only the source's minimum and maximum
        // distance matter, not where the source itself is.
        const float d = Math::Distance(PlayerHandler::CameraTarget(Vec3(0), false), Vec3(0));
        return MixLimiter::Attenuation(d, s.minDistance, s.maxDistance);
    }
    std::vector<Heard> heard;
};

TEST_F(WeaponSoundTest, BulletsRingOnMetalAndThudOnGroundWhereTheyLand) {
    ObjectPoolersHolder* pools = WakePools();
    // Six metres deep: a bullet moves 4 m a frame with a 2.4 m ray, and must not slip past.
    MakeTarget(Vec3(0, 1, 20), 1000.f, Vec3(2, 2, 6)); // a condition: metal
    GameObject* ground = GameObject::Create("Bank");
    ground->SetLayer(Layer("Ground"));
    // The bank lies 30 m to the side of the metal target at the same depth, so each shot can meet
    // only one of them.
    ground->transform()->SetPosition(Vec3(30, 1, 20));
    ground->AddComponent<BoxCollider>()->SetSize(Vec3(2, 2, 6));
    Frames(1);

    auto fire = [&](const Vec3& from) {
        GameObject* go = pools->BattleUnitPooler->Spawn("BulletLowDamage", from, Quat(1, 0, 0, 0));
        Bullet* b = go->GetComponent<Bullet>();
        auto data = std::make_shared<BattleUnitData>(*b->battleUnitData());
        // The mask is widened in a copy of the data so that one kind of bullet can land on both
        // the target and the bank.
        data->interactibleWith.value = LayerMask::GetMask({"Enemy", "Ground"});
        b->SetBattleUnitData(data);
    };
    fire(Vec3(0, 1, 0));
    Frames(15);
    ASSERT_EQ(Count("ImpactMetal"), 1);
    const Heard* ring = Find("ImpactMetal");
    EXPECT_TRUE(ring->params.spatial);
    // The target is 6 m deep around z = 20, so its near face is at 20 - 3 = 17.
    EXPECT_NEAR(ring->params.position.z, 17, 0.01) << "at the near face of the target";
    EXPECT_NEAR(ring->params.position.x, 0, 0.01);

    fire(Vec3(30, 1, 0));
    Frames(15);
    ASSERT_EQ(Count("ImpactGround"), 1);
    EXPECT_NEAR(Find("ImpactGround")->params.position.x, 30, 0.01);
    // Still the one ring of the first shot: the bank has no condition and must not sound like
    // metal.
    EXPECT_EQ(Count("ImpactMetal"), 1);

}

TEST_F(WeaponSoundTest, AVolleyLandingAtOnceSoundsOnceAKind) {
    // Ten bullets of a volley landing in one frame: one ring and one thud; the rest would only
    // take voices from the guns.
    for (int i = 0; i < 10; ++i) {
        // The flag picks the kind, true for metal and false for ground. Each kind has its own
        // wait, so the ring does not swallow the thud played right after it.
        ImpactSounds::Play(Vec3(float(i), 0, 20), true);
        ImpactSounds::Play(Vec3(float(i), 0, 20), false);
    }
    EXPECT_EQ(Count("ImpactMetal"), 1);
    EXPECT_EQ(Count("ImpactGround"), 1);
    Frames(1); // 33 ms: still the same crack to an ear
    ImpactSounds::Play(Vec3(0, 0, 20), true);
    EXPECT_EQ(Count("ImpactMetal"), 1);
    Frames(1);
    // Now 67 ms after the ring that was heard. The refused play one frame earlier must not have
    // restarted the wait, or this one would be refused too.
    ImpactSounds::Play(Vec3(0, 0, 20), true);
    EXPECT_EQ(Count("ImpactMetal"), 2);
}

TEST_F(WeaponSoundTest, ExplosionsSoundWithTheirParticlesEachTimeThePoolHandsThemOut) {
    ObjectPoolersHolder* pools = WakePools();
    for (const char* tag : {"BigExplosion", "SmallExplosion"}) {
        for (int round = 0; round < 2; ++round) {
            GameObject* boom = pools->EffectPooler->Spawn(tag, Vec3(5, 0, 40), Quat(1, 0, 0, 0));
            ASSERT_NE(boom, nullptr) << tag;
            // Spawning alone is not what is tested: the sound has to start together with the
            // particles, and again in the second round when the tag is asked for once more.
            boom->GetComponent<CachedParticles>()->PlayParticles();
            auto* sound = boom->GetComponent<AudioSource>();
            ASSERT_NE(sound, nullptr) << tag;
            EXPECT_TRUE(sound->isPlaying()) << tag;
            EXPECT_TRUE(sound->spatial) << tag;
            EXPECT_GE(AtCamera(*sound), 0.8f) << tag << " is faint from the chase camera";
            Frames(1);
        }
    }
    // Two rounds give exactly two plays, so a sound that started twice in one round would fail
    // here as well.
    EXPECT_EQ(Count("ExplosionBig"), 2);
    EXPECT_EQ(Count("ExplosionSmall"), 2);
}

TEST_F(WeaponSoundTest, EveryGunHasAShotThatLoadsAndIsHeardFromTheGun) {
    int guns = 0;
    // Walking the folder brings a newly added gun under these checks without a change here. The
    // file name without its extension is the template's name.
    for (const auto& entry : std::filesystem::directory_iterator("assets/templates/guns")) {
        const std::string name = entry.path().stem().string();
        const Template* t = AssetDatabase::FindTemplate(name);
        ASSERT_NE(t, nullptr) << name;
        GameObject* gun = Instantiate(t);
        auto* shot = gun->GetComponentInChildren<AudioSource>(true);
        ASSERT_NE(shot, nullptr) << name;
        EXPECT_TRUE(shot->clipAsset()) << name << ": " << shot->clip;
        EXPECT_TRUE(shot->spatial) << name;
        EXPECT_EQ(shot->group, "effects") << name;
        // The ears are on the chase camera, some 50 m above and beside the player's truck: its
        // own guns must not sound distant.
        EXPECT_GE(AtCamera(*shot), 0.6f) << name << " is faint from the chase camera";
        guns++;
    }
    // Guards against a nearly empty folder, where the loop would pass with hardly a gun checked.
    EXPECT_GE(guns, 9);
}

TEST_F(WeaponSoundTest, TheHelicopterRotorRunsWhileItFlies) {
    const Template* t = AssetDatabase::FindTemplate("Helicopter");
    ASSERT_NE(t, nullptr);
    GameObject* heli = Instantiate(t);
    auto* rotor = heli->GetComponent<AudioSource>();
    ASSERT_NE(rotor, nullptr);
    EXPECT_EQ(rotor->clip, "HelicopterRotor");
    // No frame has run yet, so the rotor must start as part of creating the helicopter, and below
    // again as part of switching it back on.
    EXPECT_TRUE(rotor->isPlaying());
    EXPECT_TRUE(rotor->loop);
    EXPECT_GE(AtCamera(*rotor), 0.6f);
    heli->SetActive(false); // back in its pool
    EXPECT_FALSE(rotor->isPlaying());
    heli->SetActive(true);
    EXPECT_TRUE(rotor->isPlaying());
}

} // namespace
} // namespace ih::test
