#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/math.h"

namespace eld::engine {

class RenderQueue;

// A node of the scene tree: a transform relative to its parent, a visibility flag and owned
// children. Destroying a node destroys its children. Drawable, light and particle nodes derive
// from it.
class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    Vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    // A hidden node hides its whole subtree.
    bool visible = true;

    // Takes ownership of child and returns it (for chaining); a child of another parent moves here.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T, class... Args>
    T* add(Args&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    // Hands the child back to the caller; nullptr when it is not a child of this node.
    std::unique_ptr<Node> detach_child(Node* child);
    // Marks this node for removal; its parent destroys it at the next purge (start of the next
    // frame), so tween callbacks and effects can remove themselves safely.
    void queue_free() { _freed = true; }
    bool is_queued_for_free() const { return _freed; }
    // Destroys every queued node below this one.
    void purge_freed();

    Node* parent() const { return _parent; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    // First descendant (depth first) with this name, or nullptr.
    Node* find(const std::string& child_name);

    // Turns the node so that its local +z axis points at a world target (models face +z).
    void face_towards(Vec3 target_world, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
    void set_rotation_euler(Vec3 radians);

    glm::mat4 local_transform() const;
    glm::mat4 world_transform() const;
    Vec3 world_position() const;
    // True when this node and all its ancestors are visible.
    bool visible_in_tree() const;
    // True when the node hangs below a root without parent that is a scene world (set by Scene).
    bool in_tree() const;

    // A token that expires when the node is destroyed; tweens and timers hold it weakly so they stop
    // by themselves when their node goes away.
    std::weak_ptr<void> life() const { return _life; }

    // Adds this node's draw records; world is its world transform.
    virtual void collect(RenderQueue& queue, const glm::mat4& world) {
        (void)queue;
        (void)world;
    }

    // Marks the root of a running scene (see in_tree()).
    void set_scene_root(bool root) { _scene_root = root; }

private:
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::shared_ptr<char> _life;
    bool _freed = false;
    bool _scene_root = false;
};

}  // namespace eld::engine
