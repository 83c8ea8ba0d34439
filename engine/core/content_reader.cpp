/*
 * Turns JSON into trees of prototypes in two passes. readObjects walks the entries depth first,
 * creates the objects with their own properties, and queues each component and override with a
 * pointer to its JSON; readFields then works through that queue, when the names in the file can be
 * resolved. The caller must therefore keep the JSON alive and in place until readFields returns.
 * Faults go to the caller's error list, and the reader owns its roots until release() gives them
 * away.
 */
#include "engine/core/content_reader.hpp"

#include <fstream>
#include <sstream>

#include "engine/core/engine.hpp"

namespace engine {
using nlohmann::json;

json readJsonFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file.string() + ": cannot be read");
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::parse_error& e) {
        errors.push_back(file.string() + ": not valid JSON (" + e.what() + ")");
        return nullptr;
    }
}

ContentReader::ContentReader(Engine& engine, std::string file, std::vector<std::string>& errors)
    : engine_(engine), file_(std::move(file)), errors_(errors) {}

ContentReader::~ContentReader() {
    for (SceneObject* root : roots_) engine_.objects().removeNow(*root);
}

// Emptying roots_ is what keeps the destructor from removing objects that now belong to the
// caller. resolve() searches roots_ as well, so readFields() has to run before this.
std::vector<SceneObject*> ContentReader::release() { return std::exchange(roots_, {}); }

void ContentReader::readObjects(const json& list) {
    if (list.is_object()) {
        if (SceneObject* o = readObject(list, nullptr, "")) roots_.push_back(o);
        return;
    }
    if (!list.is_array()) {
        errors_.push_back(file_ + ": expected a list of objects");
        return;
    }
    // A refused entry returns null and adds no root, and the entries after it are still read.
    for (const json& entry : list)
        if (SceneObject* o = readObject(entry, nullptr, "")) roots_.push_back(o);
}

namespace {
const char* const objectKeys[] = {"name", "tag", "active", "keep", "position", "rotation", "scale",
                                  "components", "children", "template", "overrides"};

bool knownObjectKey(const std::string& key) {
    for (const char* k : objectKeys)
        if (key == k) return true;
    return false;
}
}  // namespace

// Builds one object and, through its children, the tree below it. Null means that nothing was
// created: the entry is not an object, or its template cannot be used. After other recorded faults
// reading goes on with what is left, so that one run lists as many as it can. Messages name the
// object by the path of its parents, so B inside A is reported as 'A/B'.
SceneObject* ContentReader::readObject(const json& entry, SceneObject* parent, const std::string& parentPath,
                                       int depth) {
    LoadContext ctx;
    ctx.file = file_;
    ctx.errors = &errors_;
    if (!entry.is_object()) {
        ctx.object = parentPath;
        ctx.error("expected an object entry");
        return nullptr;
    }
    std::string name = entry.value("name", std::string());
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.object = path;
    // Keys outside the fixed list are accepted only if the engine has an object builder for them;
    // those builders run further down.
    for (const auto& [key, value] : entry.items())
        if (!knownObjectKey(key) && !engine_.objectBuilder(key)) ctx.error("unknown key '" + key + "'");

    SceneObject* o = nullptr;
    if (entry.contains("template")) {
        const json& t = entry["template"];
        if (!t.is_string()) {
            ctx.error("'template' must be a template name");
            return nullptr;
        }
        const std::size_t faultsBefore = errors_.size();
        SceneObject* proto = engine_.templates().tryGet(t.get<std::string>(), errors_);
        if (!proto) {
            // The template's own faults are the cause; a line of its own here would only echo them.
            if (errors_.size() == faultsBefore) ctx.error("no usable template named '" + t.get<std::string>() + "'");
            return nullptr;
        }
        o = &engine_.objects().copyAsPrototype(*proto, parent);
        // An entry without a name leaves the copy's name as it is.
        if (!name.empty()) o->setName(name);
    } else {
        // The nameless object is still made, so that its components and children are checked too.
        if (name.empty()) ctx.error("an object needs a name");
        o = &engine_.objects().createPrototype(name, parent);
    }

    // Loads one optional property with the codec of its type. ctx.field is set around the load so
    // that a fault names the key. True means that the key is present, not that its value was good;
    // the error list tells that.
    auto readVec = [&](const char* key, auto& out) {
        if (!entry.contains(key)) return false;
        ctx.field = key;
        FieldCodec<std::decay_t<decltype(out)>>::load(entry[key], out, ctx);
        ctx.field.clear();
        return true;
    };
    if (entry.contains("tag")) {
        std::string tag;
        readVec("tag", tag);
        o->setTag(tag);
    }
    if (entry.contains("active")) {
        bool active = true;
        readVec("active", active);
        o->setActive(active);
    }
    if (entry.contains("keep")) {
        bool keep = false;
        readVec("keep", keep);
        if (parent && keep) ctx.error("only root objects can be kept across scenes");
        // A child stays unmarked even when its entry asks to be kept.
        o->setKeepAcrossScenes(keep && !parent);
    }
    Vec3 v;
    if (readVec("position", v)) o->setLocalPosition(v);
    Quat q;
    if (readVec("rotation", q)) o->setLocalRotation(q);
    if (readVec("scale", v)) o->setLocalScale(v);
    // Builders run once name, tag, flags and transform are set, but before this entry's own
    // components and children are read, so they cannot count on those.
    for (const auto& [key, value] : entry.items())
        if (const Engine::ObjectBuilder* build = engine_.objectBuilder(key)) (*build)(value, *o, ctx);

    if (entry.contains("components")) {
        if (!entry["components"].is_array()) ctx.error("'components' must be a list");
        else
            for (const json& c : entry["components"]) readComponent(*o, c, path);
    }
    // Overrides are matched before this entry's own children are read, so their "object" paths
    // cannot reach those children.
    if (entry.contains("overrides")) readOverrides(*o, entry["overrides"], path);
    if (entry.contains("children")) {
        if (!entry["children"].is_array())
            ctx.error("'children' must be a list");
        else if (depth >= maxNesting && !entry["children"].empty())
            ctx.error("children nested deeper than " + std::to_string(maxNesting) + " levels; not read");
        else
            for (const json& c : entry["children"]) readObject(c, o, path, depth + 1);
    }
    return o;
}

// Adds the component with its default values at once and leaves its fields to readFields, since a
// field may name an object that stands further down in the file.
void ContentReader::readComponent(SceneObject& o, const json& entry, const std::string& path) {
    LoadContext ctx;
    ctx.file = file_;
    ctx.errors = &errors_;
    ctx.object = path;
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        ctx.error("a component needs a \"type\"");
        return;
    }
    const std::string type = entry["type"].get<std::string>();
    ctx.component = type;
    const TypeInfo* info = engine_.registry().find(type);
    if (!info) return ctx.error("unknown component type");
    if (!info->make) return ctx.error("this component type cannot be made from scene data");
    Component& c = o.addComponent(info->make(), *info);
    pending_.push_back({&c, &entry, path});
}

// Overrides change fields of components that a template copy already has:
// [{"object": "child/path" (optional), "type": "T", "field": value, ...}]
void ContentReader::readOverrides(SceneObject& o, const json& list, const std::string& path) {
    LoadContext ctx;
    ctx.file = file_;
    ctx.errors = &errors_;
    ctx.object = path;
    if (!list.is_array()) return ctx.error("'overrides' must be a list");
    for (const json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx.error("an override needs a \"type\"");
            continue;
        }
        SceneObject* target = &o;
        std::string targetPath = path;
        if (entry.contains("object")) {
            const std::string child = entry["object"].is_string() ? entry["object"].get<std::string>() : "";
            target = o.findChild(child);
            targetPath = path + "/" + child;
            if (!target) {
                ctx.error("override names no child '" + child + "'");
                continue;
            }
        }
        const std::string type = entry["type"].get<std::string>();
        Component* found = nullptr;
        // The loop does not stop at a match, so among several components of the same type the last
        // one takes the override.
        for (const auto& c : target->components())
            if (c->typeInfo().name == type) found = c.get();
        if (!found) {
            // ctx serves the whole list, so it is pointed at the child for this one message and
            // then set back.
            ctx.object = targetPath;
            ctx.component = type;
            ctx.error("override of a component the object does not have");
            ctx.component.clear();
            ctx.object = path;
            continue;
        }
        // An override is queued like a component and loads only the keys it lists. With {"type":
        // "Probe", "count": 9} on a copy whose count is 3, count becomes 9 and the other fields
        // keep the template's values.
        pending_.push_back({found, &entry, targetPath});
    }
}

// Finds the one object that a reference means. With a slash, the first part must be the name of a
// root and the rest is looked up below it, so "Camp/Flag" does not find a Camp that is itself a
// child. A bare name is compared with all objects of the file. Several hits fill `problem`; no hit
// returns null and leaves it empty.
SceneObject* ContentReader::resolve(const std::string& nameOrPath, std::string& problem) const {
    const auto slash = nameOrPath.find('/');
    SceneObject* hit = nullptr;
    int count = 0;
    std::vector<SceneObject*> stack(roots_.begin(), roots_.end());
    if (slash != std::string::npos) {
        const std::string first = nameOrPath.substr(0, slash);
        for (SceneObject* r : roots_)
            if (r->name() == first)
                if (SceneObject* o = r->findChild(nameOrPath.substr(slash + 1))) {
                    hit = o;
                    ++count;
                }
    } else {
        // The order of the walk does not matter, because a second hit makes the result null
        // whichever object came first.
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o->name() == nameOrPath) {
                hit = o;
                ++count;
            }
            for (SceneObject* c : o->children()) stack.push_back(c);
        }
    }
    if (count > 1) problem = "the name '" + nameOrPath + "' is not unique here; give a path such as \"Parent/Child\"";
    return count == 1 ? hit : nullptr;
}

void ContentReader::readFields() {
    for (const PendingComponent& p : pending_) {
        LoadContext ctx;
        ctx.file = file_;
        ctx.errors = &errors_;
        ctx.object = p.objectPath;
        ctx.component = p.component->typeInfo().name;
        std::string problem;
        // These functions hold references to locals of this turn of the loop, so a loader must not
        // keep them. An ambiguous name is reported here, while ctx still names the field; for an
        // absent one this only returns null.
        ctx.findObject = [&](std::string_view name) {
            SceneObject* o = resolve(std::string(name), problem);
            if (!problem.empty()) {
                ctx.error(problem);
                problem.clear();
            }
            return o;
        };
        ctx.findTemplate = [&](std::string_view name) { return engine_.templates().tryGet(name, errors_); };
        ctx.assetExists = [&](AssetKind kind, std::string_view name) { return engine_.assets().exists(kind, name); };
        const TypeInfo& info = p.component->typeInfo();
        for (const auto& [key, value] : p.data->items()) {
            // Both keys have done their work in the first pass: "type" chose the component and
            // "object" the target of an override.
            if (key == "type" || key == "object") continue;
            if (key == "enabled") {
                if (value.is_boolean()) p.component->setEnabled(value.get<bool>());
                else ctx.error("'enabled' must be true or false");
                continue;
            }
            ctx.field = key;
            const FieldInfo* f = info.field(key);
            if (!f) ctx.error("unknown field");
            else f->load(*p.component, value, ctx);
            ctx.field.clear();
        }
    }
    // From here on the reader holds no pointers into the JSON, and a second call would do nothing.
    pending_.clear();
}
}  // namespace engine
