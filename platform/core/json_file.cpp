/*
 * Parses JSON text while a parser callback keeps a stack of the open arrays and objects, so too
 * deep nesting stops the parse midway and can be reported with its path.
 */
#include "platform/core/json_file.h"

#include <vector>

namespace sp {

namespace {

/// Where the parser is: one entry per open array or object.
struct Level {
    bool array = false;
    size_t index = 0; ///< elements of the array read so far
    std::string key;  ///< the object's key being read
};

// At the inner object of {"a":[1,{}]} this gives "/a/1": one element was read before it.
std::string PathOf(const std::vector<Level>& open) {
    std::string path;
    for (const Level& l : open)
        path += "/" + (l.array ? std::to_string(l.index) : l.key);
    return path.empty() ? "/" : path;
}

struct TooDeep {
    std::string path;
};

} // namespace

nlohmann::json ParseJsonText(const std::string& text, std::string& fault) {
    using nlohmann::json;
    std::vector<Level> open;
    const auto element = [&] {
        if (!open.empty() && open.back().array) ++open.back().index;
    };
    const json::parser_callback_t track = [&](int, json::parse_event_t event, json& parsed) {
        switch (event) {
        case json::parse_event_t::object_start:
        case json::parse_event_t::array_start:
            // The limit works out to 164; the 165th level throws before it is pushed, so the path
            // names that container itself.
            if (int(open.size()) >= kMaxJsonDepth) throw TooDeep{PathOf(open)};
            open.push_back({event == json::parse_event_t::array_start, 0, ""});
            break;
        case json::parse_event_t::key:
            open.back().key = parsed.get<std::string>();
            break;
        case json::parse_event_t::object_end:
        case json::parse_event_t::array_end:
            open.pop_back();
            // Only after the pop: the closed container counts as an element of the array around
            // it.
            element();
            break;
        case json::parse_event_t::value:
            element();
            break;
        }
        return true;
    };
    fault.clear();
    try {
        return json::parse(text, track);
    } catch (const TooDeep& e) {
        fault = e.path + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    } catch (const json::out_of_range& e) {
        fault = std::string("a number out of range (") + e.what() + ")";
    } catch (const json::exception& e) {
        fault = std::string("not valid JSON (") + e.what() + ")";
    }
    // The text "null" parses to the same value; only a non-empty `fault` marks failure.
    return nullptr;
}

} // namespace sp
