/*
 * Builds one JSON document from live entities. Write hands each root to WriteEntity, which
 * recurses through the children and sends the fields of each registered component through
 * WriteFields. The type descriptors alone decide the form of a value, so a field kind without a
 * case in WriteValue comes out as null. Nothing is kept between calls.
 */
#include "platform/scene/SceneWriter.h"

#include <nlohmann/json.hpp>

#include "platform/core/Entity.h"
#include "platform/core/Layers.h"
#include "platform/core/Reflection.h"

namespace ib {
namespace {

using json = nlohmann::json;

// Declared early because records and arrays nest: WriteFields and WriteValue call each other until
// plain values are left.
json WriteValue(const TypeDesc& d, void* field);

json WriteFields(const RecordInfo& record, void* object) {
    json out = json::object();
    for (const auto& f : record.fields) out[f.name] = WriteValue(*f.desc, f.address(object));
    return out;
}

// References become paths instead of the object's contents, so two entities that refer to each
// other cannot recurse forever. A component also needs its type name, since the path only finds
// its entity.
json RefJson(const TypeDesc& d, Object* o) {
    if (!o) return nullptr;
    if (d.kind == FieldKind::EntityRef) return static_cast<Entity*>(o)->Path();
    auto* c = static_cast<Component*>(o);
    return json{{"entity", c->entity().Path()}, {"component", c->TypeName()}};
}

json WriteValue(const TypeDesc& d, void* field) {
    switch (d.kind) {
        case FieldKind::Bool:
            return d.getBool(field);
        case FieldKind::Int:
            return d.getInt(field);
        case FieldKind::Float:
            return d.getFloat(field);
        case FieldKind::Text:
        case FieldKind::Asset:
            return *static_cast<std::string*>(field);
        case FieldKind::Vec2: {
            auto v = *static_cast<Vec2*>(field);
            return json::array({v.x, v.y});
        }
        case FieldKind::Vec3: {
            auto v = *static_cast<Vec3*>(field);
            return json::array({v.x, v.y, v.z});
        }
        case FieldKind::Color: {
            auto c = *static_cast<Color*>(field);
            return json::array({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Enum: {
            // Saved by name: with Off = 0 and On = 1, a field holding 1 gives "On". The first
            // match wins when names share a value, and a value without a name gives null.
            int64_t v = d.getInt(field);
            for (const auto& [n, value] : d.enumValues)
                if (value == v) return n;
            return nullptr;
        }
        case FieldKind::EntityRef:
        case FieldKind::ComponentRef:
            return RefJson(d, d.getRef(field));
        case FieldKind::Array: {
            json out = json::array();
            for (size_t i = 0; i < d.size(field); ++i) out.push_back(WriteValue(*d.element, d.at(field, i)));
            return out;
        }
        case FieldKind::Record:
            return WriteFields(*d.record, field);
        case FieldKind::Event: {
            json out = json::array();
            for (const auto& b : static_cast<Event*>(field)->bindings) {
                // A binding without a target still gets its entry, with null, so the number and
                // order of bindings survive.
                json j{{"target", b.target ? json(b.target->Path()) : json(nullptr)},
                       {"component", b.component},
                       {"call", b.call}};
                // For any other kind of argument the "arg" key is left out.
                if (b.arg.kind == OperationArg::Kind::Int) j["arg"] = b.arg.intValue;
                if (b.arg.kind == OperationArg::Kind::Text) j["arg"] = b.arg.textValue;
                out.push_back(j);
            }
            return out;
        }
    }
    return nullptr;
}

json WriteEntity(Entity& e) {
    json j;
    j["name"] = e.name();
    j["tag"] = e.tag();
    std::string layer = Layers::LayerToName(e.layer());
    // A layer without a name is written as its number, so it is not lost.
    j["layer"] = layer.empty() ? json(e.layer()) : json(layer);
    j["active"] = e.activeSelf();
    if (e.navigationStatic()) j["navigationStatic"] = true;
    const Transform& t = e.transform();
    // Local values, because each child is nested inside its parent in the output.
    Vec3 p = t.localPosition(), r = t.localEulerAngles(), s = t.localScale();
    j["transform"] = {
        {"position", {p.x, p.y, p.z}}, {"rotation", {r.x, r.y, r.z}}, {"scale", {s.x, s.y, s.z}}};
    json comps = json::array();
    for (Component* c : e.components()) {
        const TypeInfo& type = c->type();
        if (!type.registered) continue;
        json cj = WriteFields(type, type.toObject(c));
        // Set after the fields, so the type name wins over a field that is itself called "type".
        cj["type"] = type.name;
        comps.push_back(cj);
    }
    j["components"] = comps;
    json kids = json::array();
    for (Entity* ch : e.children()) kids.push_back(WriteEntity(*ch));
    j["children"] = kids;
    return j;
}

}  // namespace

std::string SceneWriter::Write(const std::vector<Entity*>& roots) {
    json doc;
    doc["entities"] = json::array();
    for (Entity* r : roots) doc["entities"].push_back(WriteEntity(*r));
    // Texts must be valid UTF-8: dump throws on others in its default mode.
    return doc.dump(2);
}

}  // namespace ib
