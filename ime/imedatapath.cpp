/*
 * Finds a named data file. The search list is taken from XDG_DATA_DIRS, or /usr/local/share and
 * /usr/share when that variable is unset or holds no folder, and the fallback folder is appended
 * last. The first pelinart/<name> that access() reports readable is returned, and an empty string
 * means none was found.
 */
#include "ime/imedatapath.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace ime {
namespace {

// Empty parts are dropped: "a::b:" gives {"a", "b"}.
std::vector<std::string> splitPath(const char* value) {
    std::vector<std::string> parts;
    if (!value)
        return parts;
    std::string_view rest(value);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view part = rest.substr(0, colon);
        if (!part.empty())
            parts.emplace_back(part);
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return parts;
}

} // namespace

std::string ImeDataPath::find(const std::string& fallbackDataDir, const char* name) {
    std::vector<std::string> dirs = splitPath(std::getenv("XDG_DATA_DIRS"));
    if (dirs.empty())
        dirs = {"/usr/local/share", "/usr/share"};
    if (!fallbackDataDir.empty())
        dirs.push_back(fallbackDataDir);
    return findIn(dirs, name);
}

std::string ImeDataPath::findIn(const std::vector<std::string>& dataDirs, const char* name) {
    for (const std::string& dir : dataDirs) {
        const std::string candidate = dir + "/pelinart/" + name;
        // Readability is tested now, so a later open can still fail if the file changes.
        if (::access(candidate.c_str(), R_OK) == 0)
            return candidate;
    }
    return {};
}

} // namespace ime
