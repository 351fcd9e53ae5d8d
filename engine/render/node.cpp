/*
 * Keeps a tree in which parents own children through unique pointers and children point back with
 * a raw _parent link. Attaching, detaching and destroying keep that link in step, and world
 * transforms, visibility and scene membership are worked out on demand by following it upwards,
 * with nothing cached.
 */
#include "engine/render/node.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace eld::engine {

// The token's value is unused; only its lifetime matters.
Node::Node() : _life(std::make_shared<char>(0)) {}

Node::~Node() {
    // Children first lose their parent link, then go with the vector.
    for (auto& c : _children) c->_parent = nullptr;
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    return raw;
}

std::unique_ptr<Node> Node::detach_child(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [child](auto& c) { return c.get() == child; });
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    _children.erase(it);
    out->_parent = nullptr;
    return out;
}

void Node::purge_freed() {
    // Flagged children go first with their whole subtrees, so the recursion visits survivors only.
    // This node's own flag is not looked at.
    std::erase_if(_children, [](const std::unique_ptr<Node>& c) { return c->_freed; });
    for (auto& c : _children) c->purge_freed();
}

Node* Node::find(const std::string& child_name) {
    for (auto& c : _children) {
        if (c->name == child_name) return c.get();
        if (Node* n = c->find(child_name)) return n;
    }
    return nullptr;
}

void Node::face_towards(Vec3 target_world, Vec3 up) {
    Vec3 from = world_position();
    Vec3 dir = target_world - from;
    // A target at the node's own position gives no direction, so the rotation stays as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // Looking almost straight along up leaves the roll undefined, so the x axis takes over, as
    // when facing straight down.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.999f) up = Vec3(1.0f, 0.0f, 0.0f);
    // quatLookAt aims -z; models face +z, so look the opposite way.
    glm::quat world_rot = glm::quatLookAt(-dir, up);
    glm::quat parent_rot(1.0f, 0.0f, 0.0f, 0.0f);
    if (_parent) parent_rot = glm::quat_cast(_parent->world_transform());
    // World rotation is parent times local, so the parent's inverse on the left yields the local
    // one.
    rotation = glm::normalize(glm::inverse(glm::normalize(parent_rot)) * world_rot);
}

void Node::set_rotation_euler(Vec3 radians) { rotation = glm::quat(radians); }

glm::mat4 Node::local_transform() const {
    // Points are scaled first, then rotated, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m *= glm::mat4_cast(rotation);
    return glm::scale(m, scale);
}

glm::mat4 Node::world_transform() const {
    glm::mat4 m = local_transform();
    // Each ancestor multiplies on the left.
    for (const Node* p = _parent; p; p = p->_parent) m = p->local_transform() * m;
    return m;
}

Vec3 Node::world_position() const { return Vec3(world_transform()[3]); }

bool Node::visible_in_tree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->visible) return false;
    }
    return true;
}

bool Node::in_tree() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return n->_scene_root;
}

}  // namespace eld::engine
