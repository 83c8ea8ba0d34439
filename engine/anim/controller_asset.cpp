/*
 * Turns a controller file's JSON into a ControllerAsset in which names have become indices: states
 * point at clips, transitions at states, conditions at parameters. parseControllerAsset runs the
 * readers in order of need, each filling the asset that later ones look names up in. A reader that
 * finds a fault notes it in one shared Faults list, falls back to a default and goes on, so that
 * an author sees the faults together. The list is thrown before the asset is returned, so those
 * fallbacks do not reach a caller.
 */
#include "engine/anim/controller_asset.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/asset_catalog.hpp"
#include "engine/core/fault_list.hpp"
#include "engine/core/field_codec.hpp"

namespace engine {
namespace {
using nlohmann::json;

using Faults = FaultList;

// Reports keys outside `known`. Without this a misspelt optional key would pass unnoticed and its
// default be used: "lop": false would leave the clip looping.
void checkKeys(const json& object, std::initializer_list<const char*> known, const std::string& where,
               Faults& faults) {
    for (const auto& [key, value] : object.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) faults.add(where, "unknown key '" + key + "'");
    }
}

// An absent key gives the fallback without a fault; one of the wrong type gives it with a fault.
// The contains test has to come first, because operator[] on a const json must not be asked for a
// missing key.
float readNumber(const json& object, const char* key, float fallback, const std::string& where,
                 Faults& faults) {
    if (!object.contains(key)) return fallback;
    if (!object[key].is_number()) {
        faults.add(where, std::string("'") + key + "' must be a number");
        return fallback;
    }
    return object[key].get<float>();
}

// Returns an empty string after noting a fault, whether the key is absent, not a string or empty.
// readCondition and readStateName take an empty name as already reported and add no second
// message.
std::string readName(const json& object, const char* key, const std::string& where, Faults& faults) {
    if (!object.contains(key) || !object[key].is_string() || object[key].get<std::string>().empty()) {
        faults.add(where, std::string("needs a '") + key + "' string");
        return {};
    }
    return object[key].get<std::string>();
}

void readParameters(const json& list, ControllerAsset& out, Faults& faults) {
    if (!list.is_array()) return faults.add("parameters", "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& p = list[i];
        const std::string where = "parameter " + std::to_string(i);
        if (!p.is_object()) {
            faults.add(where, "expected an object");
            continue;
        }
        checkKeys(p, {"name", "type", "initial"}, where, faults);
        ParameterDef def;
        def.name = readName(p, "name", where, faults);
        const std::string type = p.value("type", std::string("bool"));
        if (type == "trigger")
            def.kind = ParameterKind::trigger;
        else if (type != "bool")
            faults.add(where, "type must be \"bool\" or \"trigger\"");
        if (p.contains("initial")) {
            if (p["initial"].is_boolean())
                def.initial = p["initial"].get<bool>();
            else
                faults.add(where, "'initial' must be true or false");
        }
        // Looked up before push_back, or each parameter would find itself and count as a
        // duplicate.
        if (out.parameterIndex(def.name) >= 0)
            faults.add(where, "parameter '" + def.name + "' is declared twice");
        out.parameters.push_back(std::move(def));
    }
}

// Keys are [time, value] pairs; rotation values are Euler degrees [x, y, z] or a quaternion [x, y, z, w].
void readKeys(const json& keys, TransformTrack& track, const ClipAsset& clip, const std::string& where,
              Faults& faults) {
    if (!keys.is_array() || keys.empty()) return faults.add(where, "expected a list of [time, value] keys");
    // The codecs write their errors straight into the shared list, with the file and track as
    // prefix, so a malformed value is reported along with the other faults.
    LoadContext ctx;
    ctx.file = faults.source() + ": " + where;
    ctx.errors = &faults.list();
    for (const json& key : keys) {
        // A skipped key adds neither time nor value, so `times` stays as long as the one value
        // list that the track's property selects.
        if (!key.is_array() || key.size() != 2 || !key[0].is_number()) {
            faults.add(where, "a key is [time, value]");
            continue;
        }
        const float t = key[0].get<float>();
        // Equal times are a fault too. Each key is held against the one before it, even if that
        // one was itself at fault: with times 0.5, 0.2, 0.3 only 0.2 is reported.
        if (!track.times.empty() && t <= track.times.back()) faults.add(where, "key times must rise");
        if (t < 0 || t > clip.length)
            faults.add(where, "key time " + std::to_string(t) + " is outside the clip");
        track.times.push_back(t);
        if (track.property == TrackProperty::rotation) {
            Quat q{1, 0, 0, 0};
            FieldCodec<Quat>::load(key[1], q, ctx);
            track.rotations.push_back(q);
        } else {
            Vec3 v{0, 0, 0};
            FieldCodec<Vec3>::load(key[1], v, ctx);
            track.vectors.push_back(v);
        }
    }
}

// One entry may animate position, rotation and scale of the same child: one track each.
void readTrackEntry(const json& entry, ClipAsset& clip, const std::string& where, Faults& faults) {
    if (!entry.is_object()) return faults.add(where, "expected an object");
    checkKeys(entry, {"path", "position", "rotation", "scale"}, where, faults);
    const std::string path = entry.value("path", std::string());
    // The order of this table, not the order in the file, sets the order of the tracks: an entry
    // that writes rotation before position still gives its position track first.
    static constexpr std::pair<const char*, TrackProperty> properties[] = {
        {"position", TrackProperty::position},
        {"rotation", TrackProperty::rotation},
        {"scale", TrackProperty::scale}};
    bool any = false;
    for (const auto& [key, property] : properties) {
        if (!entry.contains(key)) continue;
        any = true;
        TransformTrack track;
        track.path = path;
        track.property = property;
        readKeys(entry[key], track, clip, where + " " + key, faults);
        clip.tracks.push_back(std::move(track));
    }
    if (!any) faults.add(where, "animates nothing (give position, rotation or scale keys)");
}

void readClips(const json& clips, ControllerAsset& out, Faults& faults) {
    if (!clips.is_object()) return faults.add("clips", "expected an object of clips by name");
    // The json type keeps object keys sorted, so clip indices follow the names rather than the
    // file: Run written before Hit gives Hit index 0 and Run index 1.
    for (const auto& [name, c] : clips.items()) {
        const std::string where = "clip '" + name + "'";
        if (!c.is_object()) {
            faults.add(where, "expected an object");
            continue;
        }
        checkKeys(c, {"length", "loop", "tracks"}, where, faults);
        ClipAsset clip;
        clip.name = name;
        // Read before the tracks, because readKeys checks key times against it. With no length
        // given, keys may lie from 0 to 1 second, both ends included.
        clip.length = readNumber(c, "length", 1.0f, where, faults);
        if (clip.length <= 0) faults.add(where, "length must be above 0");
        if (c.contains("loop")) {
            if (c["loop"].is_boolean())
                clip.loop = c["loop"].get<bool>();
            else
                faults.add(where, "'loop' must be true or false");
        }
        // A missing list counts as an empty one, so a clip without tracks is allowed. The const
        // reference keeps the temporary alive.
        const json& tracks = c.contains("tracks") ? c["tracks"] : json::array();
        if (!tracks.is_array())
            faults.add(where, "'tracks' must be a list");
        else
            for (std::size_t i = 0; i < tracks.size(); ++i)
                readTrackEntry(tracks[i], clip, where + ": track " + std::to_string(i), faults);
        out.clips.push_back(std::move(clip));
    }
}

void addModelClips(const json& model, const ModelClipSource* source, ControllerAsset& out, Faults& faults) {
    if (!model.is_string() || model.get<std::string>().empty()) return faults.add("model", "expected a model name");
    if (!source) return faults.add("model", "models are not installed in this engine");
    std::vector<ClipAsset> clips;
    // A ContentError from the model becomes one entry of this list; let through, it would end the
    // parse and hide the faults found so far.
    try {
        clips = (*source)(model.get<std::string>());
    } catch (const ContentError& e) {
        std::string text = e.what();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return faults.add("model", text);
    }
    for (ClipAsset& clip : clips) {
        for (const ClipAsset& c : out.clips)
            if (c.name == clip.name) faults.add("clip '" + clip.name + "'", "is given both here and by the model");
        out.clips.push_back(std::move(clip));
    }
}

int clipIndex(const ControllerAsset& asset, std::string_view name) {
    for (std::size_t i = 0; i < asset.clips.size(); ++i)
        if (asset.clips[i].name == name) return static_cast<int>(i);
    return -1;
}

void readStates(const json& states, ControllerAsset& out, Faults& faults) {
    if (!states.is_array() || states.empty())
        return faults.add("states", "expected a list of at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const json& s = states[i];
        const std::string where = "state " + std::to_string(i);
        if (!s.is_object()) {
            faults.add(where, "expected an object");
            continue;
        }
        checkKeys(s, {"name", "clip", "speed"}, where, faults);
        StateDef def;
        def.name = readName(s, "name", where, faults);
        // Leaving out the clip is allowed and keeps -1, the state that poses nothing. A name that
        // is not found gives -1 as well, but with a fault.
        if (s.contains("clip")) {
            const std::string clip = s["clip"].is_string() ? s["clip"].get<std::string>() : std::string();
            def.clip = clipIndex(out, clip);
            if (def.clip < 0) faults.add(where, "no clip named '" + clip + "'");
        }
        def.speed = readNumber(s, "speed", 1.0f, where, faults);
        if (out.stateIndex(def.name) >= 0) faults.add(where, "state '" + def.name + "' is declared twice");
        out.states.push_back(std::move(def));
    }
}

void readCondition(const json& c, Transition& t, const ControllerAsset& asset, const std::string& where,
                   Faults& faults) {
    if (!c.is_object())
        return faults.add(where, "a condition is {\"bool\": name, \"equals\": v} or {\"trigger\": name}");
    checkKeys(c, {"bool", "equals", "trigger"}, where, faults);
    const bool isTrigger = c.contains("trigger");
    const std::string name = readName(c, isTrigger ? "trigger" : "bool", where, faults);
    Condition cond;
    cond.parameter = asset.parameterIndex(name);
    // Nothing is pushed for an unknown parameter, since -1 must not be used as an index below. If
    // it was the only condition and there is no exit time, readTransitions also reports that the
    // transition needs conditions.
    if (cond.parameter < 0) {
        if (!name.empty()) faults.add(where, "no parameter named '" + name + "'");
        return;
    }
    const ParameterKind want = isTrigger ? ParameterKind::trigger : ParameterKind::boolean;
    if (asset.parameters[static_cast<std::size_t>(cond.parameter)].kind != want)
        faults.add(where, "'" + name + "' is not a " + (isTrigger ? "trigger" : "bool"));
    if (!isTrigger) {
        if (c.contains("equals") && c["equals"].is_boolean())
            cond.equals = c["equals"].get<bool>();
        else
            faults.add(where, "a bool condition needs \"equals\": true or false");
    }
    t.conditions.push_back(cond);
}

int readStateName(const json& t, const char* key, bool allowAny, const ControllerAsset& asset,
                  const std::string& where, Faults& faults) {
    const std::string name = readName(t, key, where, faults);
    // Checked before the lookup, so in "from" the word any means every state even if a state bears
    // that name. For "to" it is an ordinary name.
    if (allowAny && name == "any") return Transition::anyState;
    const int index = asset.stateIndex(name);
    if (index < 0 && !name.empty()) faults.add(where, "no state named '" + name + "'");
    // An unknown name must not come back as -1, which equals Transition::anyState. The 0 is only a
    // filler: a fault has been noted by then, here or in readName.
    return index < 0 ? 0 : index;
}

void readTransitions(const json& list, ControllerAsset& out, Faults& faults) {
    if (!list.is_array()) return faults.add("transitions", "expected a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& t = list[i];
        const std::string where = "transition " + std::to_string(i);
        if (!t.is_object()) {
            faults.add(where, "expected an object");
            continue;
        }
        checkKeys(t, {"from", "to", "conditions", "exitTime"}, where, faults);
        Transition tr;
        tr.from = readStateName(t, "from", true, out, where, faults);
        tr.to = readStateName(t, "to", false, out, where, faults);
        // -1 means no exit time. A value that is not a number also falls back to -1, so it is
        // reported twice, by readNumber and by the check below.
        tr.exitTime = readNumber(t, "exitTime", -1.0f, where, faults);
        if (t.contains("exitTime") && tr.exitTime < 0) faults.add(where, "exitTime must be 0 or more");
        const json& conditions = t.contains("conditions") ? t["conditions"] : json::array();
        if (!conditions.is_array())
            faults.add(where, "'conditions' must be a list");
        else
            for (std::size_t c = 0; c < conditions.size(); ++c)
                readCondition(conditions[c], tr, out, where + ": condition " + std::to_string(c), faults);
        // Without a condition or an exit time the transition would fire every frame.
        if (tr.conditions.empty() && tr.exitTime < 0) faults.add(where, "needs conditions or an exit time");
        out.transitions.push_back(std::move(tr));
    }
}
}  // namespace

int ControllerAsset::parameterIndex(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int ControllerAsset::stateIndex(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// `state` must be a valid index; it is not checked. The length is that of the clip alone, without
// the state's speed: a 0.5 second clip played at speed 2 still gives 0.5.
float ControllerAsset::clipLength(int state) const {
    const int clip = states[static_cast<std::size_t>(state)].clip;
    return clip < 0 ? 1.0f : clips[static_cast<std::size_t>(clip)].length;
}

bool ControllerAsset::clipLoops(int state) const {
    const int clip = states[static_cast<std::size_t>(state)].clip;
    return clip < 0 || clips[static_cast<std::size_t>(clip)].loop;
}

ControllerAsset parseControllerAsset(const nlohmann::json& data, const std::string& source,
                                     const ModelClipSource* modelClips) {
    Faults faults(source);
    ControllerAsset asset;
    asset.name = source;
    if (!data.is_object()) {
        faults.add("", "an animation controller is an object with \"states\"");
        faults.throwIfAny();
    }
    checkKeys(data, {"parameters", "clips", "model", "states", "start", "transitions"}, "", faults);
    // The order matters: clips before the model, whose clip names are compared with them, both
    // before the states that look clips up, and parameters and states before the transitions that
    // refer to them.
    if (data.contains("parameters")) readParameters(data["parameters"], asset, faults);
    if (data.contains("clips")) readClips(data["clips"], asset, faults);
    if (data.contains("model")) addModelClips(data["model"], modelClips, asset, faults);
    readStates(data.contains("states") ? data["states"] : json(), asset, faults);
    if (data.contains("start")) {
        const std::string start =
            data["start"].is_string() ? data["start"].get<std::string>() : std::string();
        asset.startState = asset.stateIndex(start);
        if (asset.startState < 0) {
            faults.add("", "no start state named '" + start + "'");
            asset.startState = 0;
        }
    }
    if (data.contains("transitions")) readTransitions(data["transitions"], asset, faults);
    // Must come before prepareSpans, so that tracks read from the file reach it with at least one
    // key and strictly rising times. The model's clips get their spans in the same loop.
    faults.throwIfAny();
    for (ClipAsset& clip : asset.clips)
        for (TransformTrack& track : clip.tracks) prepareSpans(track);
    return asset;
}
}  // namespace engine
