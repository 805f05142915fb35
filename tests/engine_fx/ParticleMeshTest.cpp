/*
 * Checks the triangles built from living particles without drawing them. The fixture holds one
 * system with fixed size, speed and lifetime; tests emit by hand, call Build with a mapping into
 * local units and inspect vertices and indices. Particles without a picture become fans whose
 * first vertex is the centre, and those with a sprite become quads of four vertices.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/fx/ParticleMesh.h"
#include "engine/fx/ParticleSystem.h"

namespace {
class ParticleMeshTest : public ::testing::Test {
protected:
    Scene scene;
    // Initialised from the scene, so it must stay declared after it.
    ParticleSystem& system = scene.CreateObject("Fx").AddComponent<ParticleSystem>();
    ParticleMesh mesh;

    void SetUp() override {
        system.playOnAwake = false;
        // The component starts playing when it is added, before playOnAwake can be turned off, so
        // it is stopped by hand.
        system.Stop();
        system.startSpeed = {0, 0};
        system.startSize = {20, 20};
        system.startLifetime = {10, 10};
    }

    void ExpectIndicesInRange() const {
        // Three indices make one triangle, and each must name an existing vertex; a size that is
        // no multiple of three makes the loop meaningless, hence the assert.
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        for (int index : mesh.indices) {
            EXPECT_GE(index, 0);
            EXPECT_LT(index, static_cast<int>(mesh.vertices.size()));
        }
    }
};

float Distance(const DrawVertex& vertex, Vec2 to) { return (vertex.position - to).Length(); }
}  // namespace

// The colour is solid up to half a pixel inside the rim and clear half a
// pixel outside it, so the rim itself is drawn half covered: a soft edge.
TEST_F(ParticleMeshTest, CirclesAreFansOfTheParticleColourWithASoftRim) {
    system.startColors = {Color::FromHex(0xFF7A59, 0.5f)};
    system.Emit(2);
    // The last Build argument is the size of a pixel in local units. For a radius of 10, a pixel
    // of 1 puts the rings at 9.5 and 10.5, and one of 0.25 puts them at 9.875 and 10.125.
    for (float pixel : {1.0f, 0.25f}) {
        mesh.Build(system, Affine{}, {}, pixel);
        ExpectIndicesInRange();
        ASSERT_FALSE(mesh.vertices.empty());
        EXPECT_EQ(Distance(mesh.vertices.front(), {0, 0}), 0);
        int solid = 0, clear = 0;
        for (const DrawVertex& vertex : mesh.vertices) {
            EXPECT_EQ(vertex.r, 0xFF);
            EXPECT_EQ(vertex.g, 0x7A);
            float distance = Distance(vertex, {0, 0});
            // Half opacity is 127.5 of 255, stored as 128.
            if (vertex.a == 128) {
                ++solid;
                if (distance > 0) {
                    EXPECT_NEAR(distance, 10 - pixel / 2, 1e-3f);
                }
            } else {
                ++clear;
                EXPECT_EQ(vertex.a, 0);
                EXPECT_NEAR(distance, 10 + pixel / 2, 1e-3f);
            }
        }
        EXPECT_GT(clear, 0);
        // Each of the two fans has as many solid rim vertices as clear ones, plus one solid
        // centre.
        EXPECT_EQ(solid, clear + 2);  // two centres
    }
}

TEST_F(ParticleMeshTest, SpriteQuadsUseTheRegionAndTurnWithTheParticle) {
    auto sheet = std::make_shared<Texture>(16, 16);
    system.sprite = std::make_shared<Sprite>();
    system.sprite->texture = sheet;
    // On a 16 by 16 sheet this region spans u 0.5 to 1 and v 0 to 0.25. Its shape makes a particle
    // of size 20 a quad of 20 by 10.
    system.sprite->region = {8, 0, 8, 4};  // twice as wide as high
    system.startRotation = {90, 90};
    system.Emit(1);
    mesh.Build(system, Affine{});
    ExpectIndicesInRange();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    const DrawVertex& topLeft = mesh.vertices[0];
    EXPECT_FLOAT_EQ(topLeft.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(topLeft.uv.y, 0);
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.x, 1);
    EXPECT_FLOAT_EQ(mesh.vertices[2].uv.y, 0.25f);
    // A quarter turn counter-clockwise brings the top-left corner (-10, 5) to (-5, -10).
    EXPECT_NEAR(topLeft.position.x, -5, 1e-4);
    EXPECT_NEAR(topLeft.position.y, -10, 1e-4);
}

TEST_F(ParticleMeshTest, InvisibleParticlesAndPicturelessSpritesDrawNothing) {
    system.startColors = {Color{1, 1, 1, 0}};
    // The three particles are alive, but zero alpha must keep them out of the mesh.
    system.Emit(3);
    mesh.Build(system, Affine{});
    EXPECT_TRUE(mesh.vertices.empty());
    system.startColors.clear();
    system.sprite = std::make_shared<Sprite>();
    mesh.Build(system, Affine{});
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
}

TEST_F(ParticleMeshTest, MapsTheSimulationSpaceIntoLocalUnits) {
    system.Emit(1);
    // An identity mapping with an offset: a particle born at the origin has its fan centre, the
    // first vertex, at (-300, -200).
    mesh.Build(system, Affine{1, 0, 0, 1, -300, -200});
    ASSERT_FALSE(mesh.vertices.empty());
    EXPECT_EQ(Distance(mesh.vertices.front(), {-300, -200}), 0);
}
