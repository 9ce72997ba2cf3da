// Reads a scene or prefab document into a ParsedTree: entities, transforms, components and their
// fields through the reflection registry, prefab instances, and the references and event bindings
// resolved once the whole tree is read.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Layers.h"
#include "platform/core/Reflection.h"
#include "platform/scene/JsonTextImpl.h"
#include "platform/scene/SceneReaderImpl.h"

namespace ib {
namespace {

using json = nlohmann::json;
// Ends the recursion of a prefab that contains itself. A scene's Reader has depth 0 and each
// prefab inside gets its parent's depth plus one; a Reader at depth 8 refuses to open another, so
// a chain of eight prefabs loads and the ninth fails.
constexpr int kMaxPrefabDepth = 8;
constexpr int kMaxChildDepth = 64;  // the reader and the entity tree recurse per level

// Supplies the "got ..." half of the error messages. Signed and unsigned numbers share one wording
// because the JSON library stores them as separate types, a difference the author of a scene file
// cannot see.
const char* Describe(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an int";
        case json::value_t::number_float:
            return "a float";
        case json::value_t::string:
            return "a text";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "something else";
    }
}

// Gives the progress divisor: one root with two children counts 3. A "children" value that is not
// an array adds nothing here; ReadEntity reports it later with its path. Entities that come out of
// prefab files are not counted.
int CountEntities(const json& list) {
    int n = 0;
    if (!list.is_array()) return 0;
    for (const auto& e : list) {
        ++n;
        if (e.is_object() && e.contains("children")) n += CountEntities(e["children"]);
    }
    return n;
}

// Reads one file. Errors throw SceneParseError with the file and JSON path.
class Reader {
public:
    Reader(const std::string& file, const SceneParser::PrefabSource& prefabs, bool checkAssets,
           std::atomic<float>* progress, int depth)
        : file_(file), prefabs_(prefabs), checkAssets_(checkAssets), progress_(progress), depth_(depth) {}

    // Checks the outer shape, reads every root, then resolves references. With `prefab` set it
    // insists on one root, which is what lets InstantiatePrefab take roots.front() without a
    // check.
    void ReadFile(const json& doc, ParsedTree& out, bool prefab) {
        if (!doc.is_object()) Fail(std::string("expected an object with \"entities\", got ") + Describe(doc));
        for (const auto& [k, v] : doc.items())
            if (k != "entities") Scoped(k, [&] { Fail("unknown key"); });
        if (!doc.contains("entities")) Fail("expected key \"entities\"");
        Scoped("entities", [&] {
            const json& list = doc["entities"];
            if (!list.is_array()) Fail(std::string("expected an array of entities, got ") + Describe(list));
            if (prefab && list.size() != 1) Fail("expected exactly one root entity in a prefab");
            // Counted before the first entity is read, so that the progress fraction has its
            // divisor from the start.
            total_ = std::max(1, CountEntities(list));
            for (size_t i = 0; i < list.size(); ++i)
                Scoped(std::to_string(i), [&] { out.roots.push_back(ReadEntity(list[i])); });
        });
        // Has to wait until all roots are in `out`: a reference may name an entity that stands
        // later in the file.
        Resolve(out);
    }

private:
    // A reference seen while reading, kept until Resolve. `field` is the address of the Ref inside
    // its component, so the storage around it must not move between the time it is queued and
    // ApplyFixups.
    struct PendingRef {
        const TypeDesc* desc;
        void* field;
        std::string path;
        std::string component;  // empty: the first fitting component (component refs)
        // The JSON path, saved at reading time because path_ has unwound by the time Resolve
        // reports an error.
        std::string where;
    };
    // An event binding whose target still has to be checked for the named component. It points at
    // an element of Event::bindings, and its target is queued in refs_ as well.
    struct PendingBinding {
        EventBinding* binding;
        std::string where;
    };

    // Builds messages such as "level.json: /entities/0/name: expected a text, got an int". Being
    // noreturn, it lets callers use a value straight after the check that guards it.
    [[noreturn]] void Fail(const std::string& what) const {
        throw SceneParseError{file_ + ": " + Where() + ": " + what};
    }
    // Joins the open segments: "entities", "0", "transform" become "/entities/0/transform". With
    // no segment open the result is "/", the document itself.
    std::string Where() const {
        if (path_.empty()) return "/";
        std::string w;
        for (const auto& p : path_) w += "/" + p;
        return w;
    }
    // Runs f with one more segment on path_, so that a Fail inside names the right place. A throw
    // skips the pop; that does no harm because the exception also ends the Reader, which lives in
    // the function that started the read.
    template <class F>
    void Scoped(const std::string& segment, F&& f) {
        path_.push_back(segment);
        f();
        path_.pop_back();
    }

    // Builds one entity and, by recursion, its children. The keys are applied in the fixed order
    // below, whatever their order in the file: the prefab comes first so that the other keys can
    // override what it brought.
    std::unique_ptr<Entity> ReadEntity(const json& j) {
        if (!j.is_object()) Fail(std::string("expected an entity object, got ") + Describe(j));
        // Roots are read at nesting 0 and each level of children adds one, so a chain of 64
        // entities counting the root passes and the 65th fails.
        if (nesting_ >= kMaxChildDepth)
            Fail("expected children nested at most " + std::to_string(kMaxChildDepth) + " deep");
        static const char* keys[] = {"name",      "tag",    "layer",      "active",  "navigationStatic",
                                     "transform", "prefab", "components", "children"};
        // Unknown keys are an error rather than ignored, so a misspelt "componets" is reported
        // instead of silently dropping the components.
        for (const auto& [k, v] : j.items()) {
            bool known = false;
            for (const char* key : keys) known |= k == key;
            if (!known)
                Scoped(k, [&] {
                    Fail(
                        "unknown key (expected one of name, tag, layer, active, "
                        "navigationStatic, transform, prefab, components, children)");
                });
        }
        std::unique_ptr<Entity> e;
        if (j.contains("prefab")) {
            Scoped("prefab", [&] { e = InstantiatePrefab(j["prefab"]); });
        } else {
            // This name stays when the entity has no "name" key.
            e = std::make_unique<Entity>("Entity");
        }
        if (j.contains("name")) Scoped("name", [&] { e->SetName(Text(j["name"])); });
        if (j.contains("tag")) Scoped("tag", [&] { e->SetTag(Text(j["tag"])); });
        if (j.contains("layer")) Scoped("layer", [&] { e->SetLayer(Layer(j["layer"])); });
        if (j.contains("active")) Scoped("active", [&] { e->SetActive(Bool(j["active"])); });
        if (j.contains("navigationStatic"))
            Scoped("navigationStatic", [&] { e->SetNavigationStatic(Bool(j["navigationStatic"])); });
        if (j.contains("transform")) Scoped("transform", [&] { ReadTransform(*e, j["transform"]); });
        // Counts the entity before its children are read, so progress climbs evenly: a root with
        // two children stores 1/3, 2/3 and 1.
        ++parsed_;
        if (progress_)
            progress_->store(std::min(1.0f, static_cast<float>(parsed_) / static_cast<float>(total_)));
        if (j.contains("components")) {
            Scoped("components", [&] {
                const json& list = j["components"];
                if (!list.is_array())
                    Fail(std::string("expected an array of components, got ") + Describe(list));
                // Starts empty for each entity, prefab instances included, so naming a component
                // that the prefab already brought is an override and not a duplicate.
                std::vector<std::pair<const TypeInfo*, std::string>> listed;
                for (size_t i = 0; i < list.size(); ++i)
                    Scoped(std::to_string(i), [&] { ReadComponent(*e, list[i], listed); });
            });
        }
        if (j.contains("children")) {
            Scoped("children", [&] {
                const json& list = j["children"];
                if (!list.is_array())
                    Fail(std::string("expected an array of entities, got ") + Describe(list));
                // Raised around the whole list, so siblings share one level, and lowered again for
                // whatever follows the parent.
                ++nesting_;
                // Children listed on a prefab instance are added beside those the prefab brought;
                // they do not replace them.
                for (size_t i = 0; i < list.size(); ++i)
                    Scoped(std::to_string(i), [&] { e->AddChild(ReadEntity(list[i])); });
                --nesting_;
            });
        }
        return e;
    }

    // Reads the prefab with a Reader of its own and returns its root. That Reader resolves the
    // prefab's references before this returns, so they use the names inside the prefab file:
    // "/Enemy/Gun" in Enemy.json still works when the instance is then renamed "Boss", while the
    // outer file must write "/Boss/Gun".
    std::unique_ptr<Entity> InstantiatePrefab(const json& j) {
        std::string name = Text(j);
        // Checked before the name reaches the prefab source, whose default joins it to the prefabs
        // folder.
        if (!Assets::IsSafeName(name))
            Fail("expected a prefab name inside assets/prefabs, got \"" + name + "\"");
        if (depth_ >= kMaxPrefabDepth) Fail("prefabs nested too deep (a prefab that contains itself?)");
        std::string text, error;
        // An empty std::function would throw when called, so it is tested first and reported like
        // a prefab that failed to load.
        if (!prefabs_ || !prefabs_(name, text, error))
            Fail("prefab \"" + name + "\" cannot be loaded: " + error);
        std::string prefabFile = "prefabs/" + name + ".json";
        json doc;
        if (!ParseJsonText(prefabFile, text, doc, error)) Fail("prefab \"" + name + "\": " + error);
        // Gets no progress pointer: its entities are not part of this file's count, and its own
        // fraction would make the outer value jump.
        Reader inner(prefabFile, prefabs_, checkAssets_, nullptr, depth_ + 1);
        ParsedTree tree;
        try {
            inner.ReadFile(doc, tree, true);
        } catch (const SceneParseError& e) {
            Fail("prefab \"" + name +
                 "\": " + e.message);  // names the instance as well as the prefab's own path
        }
        // The fixups hold raw addresses of fields and targets. They stay good when the root is
        // moved out below, because only the ownership of the heap-allocated entity changes hands.
        for (auto& f : tree.fixups) resolved_.push_back(f);
        return std::move(tree.roots.front());
    }

    // Keys that are missing leave the value as it is, so an instance can override the position and
    // keep the prefab's rotation and scale.
    void ReadTransform(Entity& e, const json& j) {
        if (!j.is_object())
            Fail(std::string("expected an object with position, rotation, scale, got ") + Describe(j));
        for (const auto& item : j.items()) {
            const std::string& k = item.key();  // not a structured binding: lambdas may not capture those
                                                // before C++20 in clang 14
            const json& v = item.value();
            Scoped(k, [&] {
                // Read before the key is compared, so an unknown key whose value is not three
                // numbers is reported as a bad vector.
                Vec3 value = ReadVec3(v);
                if (k == "position")
                    e.transform().SetLocalPosition(value);
                else if (k == "rotation")
                    e.transform().SetLocalEulerAngles(value);
                else if (k == "scale")
                    e.transform().SetLocalScale(value);
                else
                    Fail("unknown key (expected position, rotation or scale)");
            });
        }
    }

    // `listed`: the types this entity's list named before, with where.
    void ReadComponent(Entity& e, const json& j,
                       std::vector<std::pair<const TypeInfo*, std::string>>& listed) {
        // Finds the registered type, refuses a repeated one, then reads the fields into the
        // entity's existing component of that type or into a new one.
        if (!j.is_object()) Fail(std::string("expected a component object, got ") + Describe(j));
        if (!j.contains("type")) Fail("expected key \"type\" naming the component");
        std::string typeName;
        Scoped("type", [&] { typeName = Text(j["type"]); });
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent)
            Scoped("type", [&] { Fail("unknown component type \"" + typeName + "\""); });
        // A type can be registered without a way to create it. This is tested even when the entity
        // already has such a component and nothing would be created.
        if (!type->create)
            Scoped("type", [&] { Fail("component type \"" + typeName + "\" cannot be created"); });
        // A second listing would overwrite the first one's fields while references read for it wait.
        for (const auto& first : listed)
            if (first.first == type)
                Scoped("type", [&] {
                    Fail("component \"" + typeName + "\" listed twice (first at " + first.second + ")");
                });
        // Runs outside the "type" scope, so the place recorded is the component itself, such as
        // "/entities/0/components/0", which a later duplicate quotes as its first listing.
        listed.emplace_back(type, Where());
        // A prefab instance may list a component the prefab already has: its fields override.
        Component* c = nullptr;
        // Compares the address of the type description, so a component of a different but related
        // type does not count as a match.
        for (Component* existing : e.components())
            if (&existing->type() == type) c = existing;
        // Tells ReadValue that the fields may already have references recorded for them. A
        // component created here has none, so the search for them can be skipped.
        overriding_ = c != nullptr;
        if (!c) c = &e.AddComponent(*type);
        ReadFields(*type, type->toObject(c), j, true);
        overriding_ = false;
    }

    // Collects the address of every reference inside a field's current value.
    static void CollectRefs(const TypeDesc& d, void* field, std::vector<const void*>& out) {
        // Walks down to the individual references: an array of three records with one reference
        // each yields three addresses. They are the same addresses that PendingRef and RefFixup
        // store, which is what makes them comparable.
        switch (d.kind) {
            case FieldKind::EntityRef:
            case FieldKind::ComponentRef:
                out.push_back(field);
                break;
            case FieldKind::Array:
                for (size_t i = 0; i < d.size(field); ++i) CollectRefs(*d.element, d.at(field, i), out);
                break;
            case FieldKind::Record:
                for (const auto& f : d.record->fields) CollectRefs(*f.desc, f.address(field), out);
                break;
            case FieldKind::Event:
                // ReadEvent queues a binding under the address of its target, so that address is
                // the one to collect.
                for (EventBinding& b : static_cast<Event*>(field)->bindings) out.push_back(&b.target);
                break;
            default:
                break;
        }
    }

    // An override replaces a prefab's array or event: the prefab's references into the old
    // elements go (they would point into freed storage once it is resized).
    void ForgetRefsInside(const TypeDesc& d, void* field) {
        // Must run while the old elements still exist, since CollectRefs visits them to learn
        // their addresses.
        std::vector<const void*> inside;
        CollectRefs(d, field, inside);
        if (inside.empty()) return;
        auto in = [&](const void* p) { return std::find(inside.begin(), inside.end(), p) != inside.end(); };
        // resolved_ holds what nested prefabs brought; refs_ and bindings_ hold what this file has
        // queued. All three are cleaned so that neither Resolve nor ApplyFixups follows an address
        // inside the replaced elements.
        std::erase_if(resolved_, [&](const RefFixup& f) { return in(f.field); });
        std::erase_if(refs_, [&](const PendingRef& p) { return in(p.field); });
        std::erase_if(bindings_, [&](const PendingBinding& b) { return in(&b.binding->target); });
    }

    // Reads each key into the field of that name; fields the JSON leaves out keep their present
    // value. `skipType` is true for components, where "type" names the component, and false for
    // records, where "type" is looked up like any other field.
    void ReadFields(const RecordInfo& record, void* object, const json& j, bool skipType) {
        for (const auto& item : j.items()) {
            const std::string& k = item.key();
            const json& v = item.value();
            if (skipType && k == "type") continue;
            Scoped(k, [&] {
                const FieldInfo* f = record.FindField(k);
                if (!f) Fail("unknown field of " + record.name);
                ReadValue(*f->desc, f->address(object), v);
            });
        }
    }

    // Checks one JSON value against the field's kind and stores it. Arrays and records come back
    // here for their parts; references are queued by ReadRef and get their value after the whole
    // file is read.
    void ReadValue(const TypeDesc& d, void* field, const json& j) {
        switch (d.kind) {
            case FieldKind::Bool:
                d.setBool(field, Bool(j));
                break;
            case FieldKind::Int: {
                int64_t value = Integer(j);
                d.setInt(field, value);
                // Reading the value back shows whether it fitted the field's width.
                if (d.getInt(field) != value)
                    Fail("expected an int that fits the field, " + j.dump() + " does not");
                break;
            }
            case FieldKind::Float:
                d.setFloat(field, Number(j));
                break;
            case FieldKind::Text:
                *static_cast<std::string*>(field) = Text(j);
                break;
            case FieldKind::Asset: {
                std::string name = Text(j);
                // An empty name is stored as it is and skips both checks, so an asset field can be
                // left unset. For other names the name check applies even when SetCheckAssets has
                // turned the search for the file off.
                if (!name.empty()) {
                    if (!Assets::IsSafeName(name))
                        Fail("expected a file name inside assets/" + d.assetFolder + ", got \"" + name +
                             "\"");
                    if (checkAssets_ && !std::filesystem::exists(Assets::PathOf(d.assetFolder, name)))
                        Fail("expected an existing file in assets/" + d.assetFolder + ", \"" + name +
                             "\" is not there");
                }
                *static_cast<std::string*>(field) = name;
                break;
            }
            case FieldKind::Vec2: {
                if (!j.is_array() || j.size() != 2) Fail(std::string("expected [x, y], got ") + Describe(j));
                *static_cast<Vec2*>(field) = Vec2(Number(j[0]), Number(j[1]));
                break;
            }
            case FieldKind::Vec3:
                *static_cast<Vec3*>(field) = ReadVec3(j);
                break;
            case FieldKind::Color:
                *static_cast<Color*>(field) = ReadColor(j);
                break;
            case FieldKind::Enum: {
                std::string name = Text(j);
                // The spelling must match exactly, case included. On a miss, the names are joined
                // into the message, as in "expected one of Idle, Walk".
                for (const auto& [n, v] : d.enumValues)
                    if (n == name) {
                        d.setInt(field, v);
                        return;
                    }
                std::string allowed;
                for (const auto& [n, v] : d.enumValues) allowed += (allowed.empty() ? "" : ", ") + n;
                Fail("expected one of " + allowed + " (" + d.name + "), got \"" + name + "\"");
            }
            case FieldKind::EntityRef:
            case FieldKind::ComponentRef:
                ReadRef(d, field, j);
                break;
            case FieldKind::Array: {
                if (!j.is_array()) Fail("expected an array (" + d.name + "), got " + Describe(j));
                // Comes before the resize, after which the old elements' addresses could no longer
                // be collected.
                if (overriding_) ForgetRefsInside(d, field);
                // Sized once, before any element is read: ReadRef and ReadEvent keep addresses
                // inside the elements, and growing the array step by step could move them.
                d.resize(field, j.size());
                for (size_t i = 0; i < j.size(); ++i)
                    Scoped(std::to_string(i), [&] { ReadValue(*d.element, d.at(field, i), j[i]); });
                break;
            }
            case FieldKind::Record:
                if (!j.is_object()) Fail("expected an object (" + d.name + "), got " + Describe(j));
                // Reads into the record in place, so an override may list some of its fields.
                // overriding_ stays set, and arrays or events inside the record drop their old
                // references too.
                ReadFields(*d.record, field, j, false);
                break;
            case FieldKind::Event:
                if (overriding_) ForgetRefsInside(d, field);
                ReadEvent(*static_cast<Event*>(field), j);
                break;
        }
    }

    // Checks the form of a reference and queues it. The target may not have been read yet, so
    // whether the path exists and fits is left to Resolve.
    void ReadRef(const TypeDesc& d, void* field, const json& j) {
        if (j.is_null()) return;
        PendingRef p{&d, field, "", "", Where()};
        if (j.is_string()) {
            // The short form leaves p.component empty, and Resolve then picks a fitting component
            // on the entity by itself.
            p.path = j.get<std::string>();
            if (p.path.empty()) return;
        } else if (j.is_object() && d.kind == FieldKind::ComponentRef) {
            for (const auto& [k, v] : j.items())
                if (k != "entity" && k != "component")
                    Scoped(k, [&] { Fail("unknown key (expected entity, component)"); });
            if (!j.contains("entity")) Fail("expected key \"entity\"");
            Scoped("entity", [&] { p.path = Text(j["entity"]); });
            if (j.contains("component")) Scoped("component", [&] { p.component = Text(j["component"]); });
        } else {
            Fail(std::string("expected an entity path") +
                 (d.kind == FieldKind::ComponentRef ? " or {entity, component}" : "") + ", got " +
                 Describe(j));
        }
        // FindPath starts at the second character and relies on this slash being there.
        if (p.path.front() != '/') Fail("expected an entity path starting with '/', got \"" + p.path + "\"");
        refs_.push_back(std::move(p));
    }

    // Reads the bindings in order of dependence: the component type first, then the operation
    // looked up on that type, then the argument that operation takes, and the target last.
    void ReadEvent(Event& ev, const json& j) {
        if (!j.is_array()) Fail(std::string("expected an array of bindings, got ") + Describe(j));
        ev.bindings.assign(j.size(), EventBinding{});  // nothing of a prefab's bindings stays behind
        for (size_t i = 0; i < j.size(); ++i) {
            Scoped(std::to_string(i), [&] {
                const json& b = j[i];
                // Its address is kept in refs_ and bindings_. That works because the vector got
                // its full size above and does not grow in this loop.
                EventBinding& binding = ev.bindings[i];
                if (!b.is_object())
                    Fail(std::string("expected a binding {target, component, call, arg}, got ") +
                         Describe(b));
                for (const auto& [k, v] : b.items())
                    if (k != "target" && k != "component" && k != "call" && k != "arg")
                        Scoped(k, [&] { Fail("unknown key (expected target, component, call, arg)"); });
                for (const char* key : {"target", "component", "call"})
                    if (!b.contains(key)) Fail(std::string("expected key \"") + key + "\"");
                Scoped("component", [&] { binding.component = Text(b["component"]); });
                const TypeInfo* type = TypeRegistry::Find(binding.component);
                if (!type)
                    Scoped("component",
                           [&] { Fail("unknown component type \"" + binding.component + "\""); });
                Scoped("call", [&] { binding.call = Text(b["call"]); });
                const OperationInfo* op = type->FindOperation(binding.call);
                if (!op)
                    Scoped("call",
                           [&] { Fail(binding.component + " has no operation \"" + binding.call + "\""); });
                if (b.contains("arg")) {
                    Scoped("arg", [&] {
                        const json& a = b["arg"];
                        // The argument must match the operation's kind exactly: 3 passes for an
                        // int, while 3.0 or "3" fails. An operation without an argument reaches
                        // the last branch and refuses any "arg" it is given.
                        if (op->arg == OperationInfo::Arg::Int && a.is_number_integer()) {
                            binding.arg.kind = OperationArg::Kind::Int;
                            binding.arg.intValue = Integer(a);
                        } else if (op->arg == OperationInfo::Arg::Text && a.is_string()) {
                            binding.arg.kind = OperationArg::Kind::Text;
                            binding.arg.textValue = a.get<std::string>();
                        } else {
                            Fail(std::string("expected ") +
                                 (op->arg == OperationInfo::Arg::Int    ? "an int"
                                  : op->arg == OperationInfo::Arg::Text ? "a text"
                                                                        : "no argument") +
                                 " for " + binding.component + "." + binding.call + ", got " + Describe(a));
                        }
                    });
                } else if (op->arg != OperationInfo::Arg::None) {
                    Fail("expected key \"arg\": " + binding.component + "." + binding.call +
                         " takes an argument");
                }
                Scoped("target", [&] {
                    std::string path = Text(b["target"]);
                    if (path.empty() || path.front() != '/')
                        Fail("expected an entity path starting with '/'");
                    // The target is queued twice: in refs_ to be found and set like any other
                    // entity reference, and in bindings_ so that Resolve can check that the entity
                    // carries the component.
                    refs_.push_back({&DescOf<Ref<Entity>>(), &binding.target, path, "", Where()});
                    bindings_.push_back({&binding, Where()});
                });
            });
        }
    }

    // Finds an entity by its path of names from a root, or returns null. The path must begin with
    // '/': "/Player/Gorilla" splits into "Player" and "Gorilla", and even "/" yields one empty
    // part, so parts.front() exists.
    Entity* FindPath(const ParsedTree& tree, const std::string& path) const {
        std::vector<std::string> parts;
        std::string part;
        for (size_t i = 1; i <= path.size(); ++i) {
            // The loop runs one step past the last character so that the final part is stored as
            // well.
            if (i == path.size() || path[i] == '/') {
                parts.push_back(part);
                part.clear();
            } else {
                part += path[i];
            }
        }
        // When several roots share the first name, each is tried until one holds the rest of the
        // path.
        for (const auto& root : tree.roots) {
            if (root->name() != parts.front()) continue;
            Entity* e = root.get();
            for (size_t i = 1; e && i < parts.size(); ++i) {
                Entity* next = nullptr;
                // Among siblings of the same name the first is taken, and the others are not
                // tried.
                for (size_t c = 0; c < e->childCount() && !next; ++c)
                    if (e->child(c).name() == parts[i]) next = &e->child(c);
                e = next;
            }
            if (e) return e;
        }
        return nullptr;
    }

    // Turns the queued paths into fixups, then checks the event bindings. No Ref is written here;
    // ApplyFixups does that once the entities have ids.
    void Resolve(ParsedTree& out) {
        // The prefabs' fixups go first. ApplyFixups works in order, so when an instance overrides
        // a reference, the entry added below for the same field is applied later and wins.
        out.fixups = resolved_;
        for (const auto& p : refs_) {
            Entity* e = FindPath(out, p.path);
            // Uses the place saved with the reference, since Fail would name the document root at
            // this point.
            auto fail = [&](const std::string& what) {
                throw SceneParseError{file_ + ": " + p.where + ": " + what};
            };
            if (!e) fail("expected an entity path in this file, \"" + p.path + "\" names none");
            Object* target = e;
            if (p.desc->kind == FieldKind::ComponentRef) {
                Component* c = nullptr;
                if (!p.component.empty()) {
                    // A named component must exist on the entity and also fit the field's declared
                    // type; these are separate errors because the second means that the wrong
                    // component was named.
                    c = e->FindComponentByTypeName(p.component);
                    if (!c) fail(p.path + " has no " + p.component);
                    if (!p.desc->accepts(c))
                        fail("expected " + p.desc->name + ", " + p.component + " does not fit");
                } else {
                    // With no component named, the field's own type decides which one on the
                    // entity is taken.
                    c = static_cast<Component*>(p.desc->findOn(*e));
                    if (!c) fail("expected " + p.desc->name + " on " + p.path + ", it has none");
                }
                target = c;
            }
            out.fixups.push_back({p.desc, p.field, target});
        }
        // binding->target is not set until ApplyFixups, so the path is fetched from refs_ and
        // looked up again. Bindings inside prefabs were checked by the prefab's own Reader.
        for (const auto& b : bindings_) {
            // The binding's target was resolved above; check that it carries the component.
            Entity* e = FindPath(out, RefPath(b.binding));
            if (e && !e->FindComponentByTypeName(b.binding->component))
                throw SceneParseError{file_ + ": " + b.where + ": " + RefPath(b.binding) + " has no " +
                                      b.binding->component};
        }
    }

    // Finds the path through the address of the binding's target. ReadEvent adds to both lists
    // together and ForgetRefsInside removes from both by the same address, so a binding in
    // bindings_ has its entry here.
    std::string RefPath(const EventBinding* binding) const {
        for (const auto& p : refs_)
            if (p.field == &binding->target) return p.path;
        return {};
    }

    bool Bool(const json& j) const {
        if (!j.is_boolean()) Fail(std::string("expected a bool, got ") + Describe(j));
        return j.get<bool>();
    }
    std::string Text(const json& j) const {
        if (!j.is_string()) Fail(std::string("expected a text, got ") + Describe(j));
        return j.get<std::string>();
    }
    // Any number that fits a float (a larger one would be undefined to convert).
    float Number(const json& j) const {
        // Integers are accepted too, so 3 can stand for 3.0.
        if (!j.is_number()) Fail(std::string("expected a float, got ") + Describe(j));
        double v = j.get<double>();
        // Written as a negated "<=" so that NaN, which fails every comparison, is refused along
        // with values such as 1e39.
        if (!(std::abs(v) <= std::numeric_limits<float>::max()))
            Fail("expected a float, " + j.dump() + " is out of range");
        return static_cast<float>(v);
    }
    // Fractional notation is refused even for whole values: 3.0 is a float to the JSON library.
    int64_t Integer(const json& j) const {
        if (!j.is_number_integer()) Fail(std::string("expected an int, got ") + Describe(j));
        // Large positive numbers are stored unsigned. 9223372036854775807 still fits int64_t; one
        // more would turn negative in the conversion, so it is refused.
        if (j.is_number_unsigned() &&
            j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            Fail("expected an int, " + j.dump() + " is out of range");
        return j.get<int64_t>();
    }
    Vec3 ReadVec3(const json& j) const {
        if (!j.is_array() || j.size() != 3) Fail(std::string("expected [x, y, z], got ") + Describe(j));
        return {Number(j[0]), Number(j[1]), Number(j[2])};
    }
    // Accepts hex text or an array of 3 or 4 channels. "#FF8000" gives 255/255 = 1, 128/255 =
    // about 0.5 and 0; alpha is 1 when it is left out in either form.
    Color ReadColor(const json& j) const {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            auto hex = [&](size_t at) {
                return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
            };
            // Settled before hex() runs: std::stoi throws on text that does not start with a
            // digit, and the length decides whether there is an alpha pair at position 7.
            bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                      s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
            if (!ok) Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
            return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4))
            Fail(std::string("expected a colour [r, g, b] or [r, g, b, a] in 0..1, got ") + Describe(j));
        Color c{Number(j[0]), Number(j[1]), Number(j[2]), j.size() == 4 ? Number(j[3]) : 1.0f};
        for (float v : {c.r, c.g, c.b, c.a})
            if (v < 0 || v > 1) Fail("expected colour channels in 0..1");
        return c;
    }
    // Takes a layer number from 0 to 31 or a layer name. Any other kind of value goes to Text,
    // whose message then asks for a text.
    int Layer(const json& j) const {
        if (j.is_number_integer()) {
            int64_t l = Integer(j);
            if (l < 0 || l > 31) Fail("expected a layer in 0..31");
            return static_cast<int>(l);
        }
        std::string name = Text(j);
        int l = Layers::NameToLayer(name);
        if (l < 0) Fail("expected a layer name, \"" + name + "\" is not one");
        return l;
    }

    std::string file_;
    // Held by reference and shared with the nested Readers, so the caller's PrefabSource must
    // outlive the read.
    const SceneParser::PrefabSource& prefabs_;
    bool checkAssets_;
    std::atomic<float>* progress_;
    int depth_;
    // Keys and indexes from the document root down to the value being read; Scoped maintains it.
    std::vector<std::string> path_;
    std::vector<PendingRef> refs_;
    std::vector<PendingBinding> bindings_;
    // Fixups from nested prefabs, whose targets are already known; Resolve copies them into the
    // result.
    std::vector<RefFixup> resolved_;
    int parsed_ = 0;
    int total_ = 1;
    int nesting_ = 0;          // levels of children above the entity being read
    bool overriding_ = false;  // reading into a component a prefab instance already has
};

}  // namespace

// Fills `out` as it reads and throws SceneParseError on bad input, possibly with some roots
// already added; SceneParser::Parse empties the tree in that case.
void ReadSceneDocument(const nlohmann::json& doc, const std::string& file,
                       const SceneParser::PrefabSource& prefabs, bool checkAssets,
                       std::atomic<float>* progress, int prefabDepth, ParsedTree& out) {
    Reader reader(file, prefabs, checkAssets, progress, prefabDepth);
    reader.ReadFile(doc, out, false);
}

void ReadPrefabDocument(const nlohmann::json& doc, const std::string& file,
                        const SceneParser::PrefabSource& prefabs, bool checkAssets, ParsedTree& out) {
    // Starts at depth 1, the same depth the prefab would have as an instance in a scene, so the
    // nesting limit falls at the same place either way.
    Reader reader(file, prefabs, checkAssets, nullptr, 1);
    reader.ReadFile(doc, out, true);
}

}  // namespace ib
