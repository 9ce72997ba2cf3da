/*
 * Holds the entity tree: each entity owns its children and components, while parent links are
 * plain pointers back up. A tree is built with AddChild outside a world and rearranged with
 * SetParent once inside one. Changes made in a world also raise its structure version or refresh
 * the active state, so the world can follow them. Lookups pass over children that are not usable
 * and, inside a world, components that are no longer alive.
 */
#include "platform/core/Entity.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace ib {

Entity::Entity(std::string name) : name_(std::move(name)) {
    activeInHierarchy_ = false;
}

Entity::~Entity() {
    // Children and components go first, so their teardown still sees this entity.
    children_.clear();
    components_.clear();
}

void Entity::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a world only the flag is stored.
    if (world_ && alive()) world_->RefreshActive(*this);
}

Entity& Entity::AddChild(std::unique_ptr<Entity> child) {
    if (world_) throw std::logic_error("AddChild is for trees built outside a world; use SetParent");
    Entity& ref = *child;
    ref.parent_ = this;
    ref.transform_.MarkStale();
    children_.push_back(std::move(child));
    return ref;
}

// Returns a fresh list of non-owning pointers, so a caller can reparent entities while walking it.
std::vector<Entity*> Entity::children() const {
    std::vector<Entity*> out;
    out.reserve(children_.size());
    for (const auto& c : children_)
        if (c->Usable()) out.push_back(c.get());
    return out;
}

bool Entity::IsChildOf(const Entity& ancestor) const {
    // The walk starts at the entity itself, so an entity counts as its own child; SetParent relies
    // on this to refuse parenting an entity to itself.
    for (const Entity* e = this; e; e = e->parent_)
        if (e == &ancestor) return true;
    return false;
}

void Entity::SetParent(Entity* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (!world_) throw std::logic_error("SetParent needs the entity in a world; use AddChild while building");
    // A destroyed entity is torn down with its old subtree at the frame's end: moving it out of
    // that subtree, or a live one into a destroyed subtree, would free it while Refs still read it.
    if (!alive()) throw MissingReference("cannot move " + Path() + ": the entity was destroyed");
    if (parent && !parent->alive())
        throw MissingReference("cannot move " + Path() + " under " + parent->Path() +
                               ": that entity was destroyed");
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("cannot parent " + Path() + " under its own descendant");
    if (world_ && parent && parent->world_ != world_)
        throw std::invalid_argument("parent is in another world");
    // The world pose is read before relinking, because afterwards the transform is worked out from
    // the new parent.
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();

    // An entity without a parent is owned by the world's root list, so ownership moves between two
    // lists of the same kind.
    auto& from = parent_ ? parent_->children_ : world_->roots_;
    std::unique_ptr<Entity> self;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    }
    if (!self) return;
    parent_ = parent;
    transform_.MarkStale();
    ++world_->structureVersion_;
    (parent ? parent->children_ : world_->roots_).push_back(std::move(self));
    if (keepWorldPose) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // Local scale is the old world scale divided by the parent's, per axis: 6 under a parent
        // of 2 becomes 3. Where the parent's scale is 0, the world value is used as it is, which
        // avoids dividing by zero.
        Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3(1);
        transform_.SetLocalScale(Vec3(ps.x != 0 ? scale.x / ps.x : scale.x,
                                      ps.y != 0 ? scale.y / ps.y : scale.y,
                                      ps.z != 0 ? scale.z / ps.z : scale.z));
    }
    // Comes last, so anything it triggers sees the final parent and pose.
    if (world_ && alive()) world_->RefreshActive(*this);
}

Ref<Entity> Entity::FindChild(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& c : children_) {
        // Siblings may share a name: for "Arm/Hand", an Arm without a Hand is passed over and the
        // next Arm is tried.
        if (!c->Usable() || c->name_ != first) continue;
        if (slash == std::string_view::npos) return Ref<Entity>(c.get());
        if (Ref<Entity> found = c->FindChild(nameOrPath.substr(slash + 1))) return found;
    }
    return {};
}

Ref<Entity> Entity::FindDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (!c->Usable()) continue;
        // Depth first: a child's whole subtree is searched before its next sibling, so a deep
        // match can win over a later direct child.
        if (c->name_ == name) return Ref<Entity>(c.get());
        if (Ref<Entity> found = c->FindDescendant(name)) return found;
    }
    return {};
}

std::string Entity::Path() const {
    std::string path;
    // Walks up and inserts at the front, so the root comes first, as in "/Player/Arm".
    for (const Entity* e = this; e; e = e->parent_) path.insert(0, "/" + e->name_);
    return path;
}

void Entity::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
    // Its teardown has begun: a component added now would outlive the frame lists' cleanup.
    if (world_ && !alive())
        throw MissingReference("cannot add " + type.name + " to " + Path() + ": the entity was destroyed");
    Component& ref = *c;
    // Owner and type are set before the world hears of the component, since entity() and type()
    // dereference them unchecked.
    ref.entity_ = this;
    ref.type_ = &type;
    components_.push_back(std::move(c));
    if (!world_) return;
    ++world_->structureVersion_;
    ObjectTable::Register(ref);
    if (auto* b = dynamic_cast<Behaviour*>(&ref)) world_->OnAttached(*this, *b);
}

Component& Entity::AddComponent(const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument("type " + type.name + " cannot be created by name");
    auto c = type.create();
    Component& ref = *c;
    Attach(std::move(c), type);
    return ref;
}

Component* Entity::FindComponentByTypeName(std::string_view typeName) const {
    // Null for an unregistered name, which then matches only by exact type name; a registered one
    // also matches through IsA.
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    for (const auto& c : components_) {
        // alive() counts only inside a world, as Attach registers components with the object table
        // only there.
        if (!c->alive() && world_) continue;
        if (c->type().name == typeName || (wanted && c->type().IsA(*wanted))) return c.get();
    }
    return nullptr;
}

std::vector<Component*> Entity::components() const {
    std::vector<Component*> out;
    CopyComponents(out);
    return out;
}

void Entity::CopyComponents(std::vector<Component*>& out) const {
    // Clears but keeps the vector's capacity, so a caller can reuse one buffer over many calls.
    out.clear();
    for (const auto& c : components_)
        if (c->alive() || !world_) out.push_back(c.get());
}

}  // namespace ib
