/*
 * Exercises the scene tree and the mesh shapes on the CPU alone, reading results straight from
 * nodes and from vertex and index data. A parent owns the nodes made by add, which returns a raw
 * pointer, so a test may use that pointer only while some owner still holds the node. Each test
 * builds its own trees and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "engine/render/mesh.h"
#include "engine/render/mesh_node.h"
#include "engine/render/node.h"
#include "engine/render/render_queue.h"

using namespace eld;
using namespace eld::engine;

TEST(Node, WorldTransformChainsParents) {
    Node root;
    Node* a = root.add<Node>();
    a->position = Vec3(1, 0, 0);
    a->scale = Vec3(2.0f);
    Node* b = a->add<Node>();
    b->position = Vec3(0, 1, 0);
    // b's offset (0, 1, 0) is first scaled by its parent to (0, 2, 0) and then moved by (1, 0, 0),
    // giving (1, 2, 0). The parent's scale must not touch its own position, or x would be 2.
    Vec3 p = b->world_position();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
}

TEST(Node, ChildrenDieWithTheirParentAndTheirLifeTokenExpires) {
    Node root;
    Node* a = root.add<Node>();
    // A weak pointer watches the grandchild without keeping it alive; a raw pointer could not be
    // examined after the purge.
    std::weak_ptr<void> child_life = a->add<Node>()->life();
    EXPECT_FALSE(child_life.expired());
    a->queue_free();
    EXPECT_EQ(root.children().size(), 1u);  // only at the purge
    root.purge_freed();
    EXPECT_TRUE(root.children().empty());
    EXPECT_TRUE(child_life.expired());
}

TEST(Node, DetachHandsOwnershipBack) {
    Node root, other;
    Node* a = root.add<Node>();
    a->name = "a";
    auto owned = root.detach_child(a);
    ASSERT_TRUE(owned);
    EXPECT_EQ(a->parent(), nullptr);
    other.add_child(std::move(owned));
    EXPECT_EQ(other.find("a"), a);
    // The node now belongs to other, so root finds no such child and gives null.
    EXPECT_EQ(root.detach_child(a), nullptr);
}

TEST(Node, HiddenSubtreesAndQueuedNodesAreNotDrawn) {
    Node root;
    auto mesh = shapes::box({1, 1, 1});
    auto mat = make_material(Color(1.0f));
    Node* hidden = root.add<Node>();
    hidden->visible = false;
    hidden->add<MeshNode>(mesh, mat);
    root.add<MeshNode>(mesh, mat)->queue_free();
    root.add<MeshNode>(mesh, mat);
    RenderQueue q;
    // Three mesh nodes exist: one under a hidden parent, one queued but not yet purged, and one
    // plain. Only the last may reach the queue.
    q.gather(root);
    EXPECT_EQ(q.items.size(), 1u);
    EXPECT_FALSE(hidden->children()[0]->visible_in_tree());
}

TEST(Node, FaceTowardsTurnsLocalZToTheTarget) {
    Node root;
    Node* n = root.add<Node>();
    n->position = Vec3(1, 0, 1);
    n->face_towards(Vec3(5, 0, 1));
    // The mat3 drops the translation, leaving the turned axis. The target lies 4 units along +x,
    // so the axis must become (1, 0, 0).
    Vec3 z = glm::mat3(n->world_transform()) * Vec3(0, 0, 1);
    EXPECT_NEAR(z.x, 1.0f, 1e-4f);
    EXPECT_NEAR(z.z, 0.0f, 1e-4f);
}

TEST(Shapes, ClosedShapesFaceOutwardsAndHaveTheirSize) {
    struct Case {
        const char* name;
        MeshPtr mesh;
        Vec3 extent;
    };
    // Extents are full widths, not radii: the torus spans 2 * (1 + 0.25) = 2.5 across and 2 * 0.25
    // = 0.5 in height. The prism's outline has a notch at (1, 1), so a concave shape is covered
    // too.
    Case cases[] = {
        {"box", shapes::box({2, 1, 3}), {2, 1, 3}},
        {"cylinder", shapes::cylinder(0.5f, 2.0f), {1, 2, 1}},
        {"cone", shapes::cone(1.0f, 1.0f), {2, 1, 2}},
        {"sphere", shapes::sphere(1.0f), {2, 2, 2}},
        {"torus", shapes::torus(1.0f, 0.25f), {2.5f, 0.5f, 2.5f}},
        {"prism", shapes::prism({{0, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}, 1.0f), {2, 1, 2}},
    };
    for (const Case& c : cases) {
        Aabb b = c.mesh->bounds();
        Vec3 size = b.max - b.min;
        EXPECT_NEAR(size.x, c.extent.x, 0.03f) << c.name;
        EXPECT_NEAR(size.y, c.extent.y, 0.03f) << c.name;
        EXPECT_NEAR(size.z, c.extent.z, 0.03f) << c.name;
        // Signed volume from the triangles is positive only when every face winds outwards.
        double volume = 0.0;
        const auto& v = c.mesh->vertices;
        const auto& ix = c.mesh->indices;
        ASSERT_EQ(ix.size() % 3, 0u) << c.name;
        for (size_t i = 0; i < ix.size(); i += 3) {
            // Each triangle forms a tetrahedron with the origin, of signed volume a . (b x c) / 6.
            // Over a closed mesh the parts outside the shape cancel, so the origin need not lie
            // inside it.
            volume += glm::dot(v[ix[i]].position, glm::cross(v[ix[i + 1]].position, v[ix[i + 2]].position)) / 6.0;
        }
        EXPECT_GT(volume, 0.0) << c.name;
    }
}
