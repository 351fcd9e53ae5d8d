/*
 * Checks loading of binary glTF models, using a small file put together in memory. Loading gives a
 * model with its bounds, and each instantiate() builds a separate node tree from it whose mesh
 * nodes share the mesh data. Broken input must give an empty result, with the reason in the
 * problem string where one is passed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/render/mesh_node.h"
#include "engine/render/model.h"

using namespace eld;
using namespace eld::engine;

namespace {

// A .glb with one triangle (0,0,0) (1,0,0) (0,2,0) in a node "Body" whose child "Head" sits 3 up.
std::string tiny_glb(bool cycle = false) {
    // 36 bytes of positions and 8 of padded indices make the 44 bytes stated for the buffer; the
    // index view covers only the 6 bytes in use.
    float pos[9] = {0, 0, 0, 1, 0, 0, 0, 2, 0};
    uint16_t idx[4] = {0, 1, 2, 0};  // padded to 4 bytes
    std::string bin(reinterpret_cast<const char*>(pos), sizeof pos);
    bin.append(reinterpret_cast<const char*>(idx), sizeof idx);
    // Both nodes draw mesh 0. With cycle set, Head lists node 0 as its child, which leads back to
    // Body.
    std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
"nodes":[{"name":"Body","mesh":0,"children":[1]},{"name":"Head","translation":[0,3,0],"mesh":0)" +
                       std::string(cycle ? R"(,"children":[0])" : "") + R"(}],
"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
"materials":[{"pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1],"roughnessFactor":0.5}}],
"accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,2,0]},
{"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"}],
"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6}],
"buffers":[{"byteLength":44}]})";
    while (json.size() % 4) json += ' ';
    // Copies the number as it lies in memory, which matches the little-endian order of glTF only
    // on a little-endian machine.
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The total length counts the 12-byte file header and an 8-byte header for each of the two
    // chunks.
    std::string out = "glTF" + u32(2) + u32(uint32_t(12 + 8 + json.size() + 8 + bin.size()));
    out += u32(uint32_t(json.size())) + "JSON" + json;
    // The explicit length of 4 keeps the closing zero byte of the chunk type, which a plain C
    // string would lose.
    out += u32(uint32_t(bin.size())) + std::string("BIN\0", 4) + bin;
    return out;
}

}  // namespace

TEST(Model, GlbGivesNamedPartsSharedMeshesAndBounds) {
    std::string problem;
    auto model = Model::from_glb(tiny_glb(), "tiny", &problem);
    ASSERT_TRUE(model) << problem;
    Aabb b = model->bounds();
    EXPECT_NEAR(b.max.y, 5.0f, 1e-5f);  // head triangle: 3 + 2
    auto a = model->instantiate();
    auto c = model->instantiate();
    Node* head = a->find("Head");
    ASSERT_NE(head, nullptr);
    EXPECT_NEAR(head->position.y, 3.0f, 1e-5f);
    // The mesh of a named part hangs below it as a child node, ahead of the part's own children,
    // so child 0 of Body is its mesh and not Head.
    auto* mesh_a = dynamic_cast<MeshNode*>(a->find("Body")->children()[0].get());
    auto* mesh_c = dynamic_cast<MeshNode*>(c->find("Body")->children()[0].get());
    ASSERT_TRUE(mesh_a && mesh_c);
    EXPECT_EQ(mesh_a->mesh, mesh_c->mesh);
    EXPECT_FLOAT_EQ(mesh_a->material->albedo.r, 1.0f);
    EXPECT_FLOAT_EQ(mesh_a->material->roughness, 0.5f);
    // Normals were missing in the file: made flat, facing +z for this triangle.
    EXPECT_NEAR(mesh_a->mesh->vertices[0].normal.z, 1.0f, 1e-5f);
    EXPECT_NEAR(subtree_bounds(*a).max.y, 5.0f, 1e-5f);
}

TEST(Model, BrokenMissingAndCyclicFilesGiveNothing) {
    std::string problem;
    EXPECT_FALSE(Model::from_glb("not a model", "junk", &problem));
    EXPECT_FALSE(problem.empty());
    std::string cut = tiny_glb();
    // The lengths in the headers now promise 10 bytes more than there are.
    cut.resize(cut.size() - 10);
    EXPECT_FALSE(Model::from_glb(cut, "cut", &problem));
    // Following the children of such a file would never end, so it has to be refused.
    EXPECT_FALSE(Model::from_glb(tiny_glb(true), "cycle", &problem));
    EXPECT_FALSE(Model::load("assets/models/towers/does_not_exist.glb"));
}

TEST(Model, SubtreeBoundsFollowTransformsAndAreEmptyWithoutMeshes) {
    Node root;
    EXPECT_TRUE(subtree_bounds(root).empty());
    Node* holder = root.add<Node>();
    holder->position = Vec3(0, 1, 0);
    holder->scale = Vec3(2.0f);
    holder->add<MeshNode>(shapes::box({1, 1, 1}), make_material(Color(1.0f)));
    Aabb b = subtree_bounds(root);
    // The unit box reaches from -0.5 to 0.5; scaled by 2 and moved up by 1, it spans 0 to 2.
    EXPECT_NEAR(b.max.y, 2.0f, 1e-5f);
    EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
}
