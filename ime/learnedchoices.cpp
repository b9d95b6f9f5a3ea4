/*
 * Keeps the character picked last for each reading in a map, reads it from a size-bounded file
 * where a missing file counts as no choices, and writes it back as sorted tab-separated lines.
 * Every pair enters the map through remember, which rejects empty text, tabs and line breaks, so
 * whatever serialize writes parses back to the same pairs.
 */
#include "ime/learnedchoices.h"

#include "lookup/boundedfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

namespace ime {

std::string LearnedChoices::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string base;
    // Only an absolute XDG_DATA_HOME is used; a relative or empty one falls back to HOME, and with
    // HOME unset the base is "/.local/share".
    if (dataHome && dataHome[0] == '/') {
        base = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
    return base + "/pelinart/ime-choices.txt";
}

bool LearnedChoices::load(const std::string& path, std::string* error) {
    lookup::BoundedFile::Problem problem = lookup::BoundedFile::Problem::None;
    const std::optional<std::string> content =
        lookup::BoundedFile::read(path, maxFileSize, &problem, error);
    if (!content && problem == lookup::BoundedFile::Problem::Missing) {
        if (error)
            error->clear(); // nothing saved yet: nothing wrong
        return true;
    }
    // Any failure other than a missing file returns false, with error as BoundedFile::read set it.
    if (!content)
        return false;
    // Adds to the choices already held without clearing them; a later line for the same reading
    // replaces an earlier one.
    parse(*content);
    return true;
}

void LearnedChoices::parse(std::string_view content) {
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // A last line without '\n' is taken whole, and content is then emptied.
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        const std::size_t tab = line.find('\t');
        // Needs exactly one tab with text on both sides: "a\tb" is kept, while "\tb", "a\t" and
        // "a\tb\tc" are skipped.
        if (tab == 0 || tab == std::string_view::npos || tab + 1 == line.size() ||
            line.find('\t', tab + 1) != std::string_view::npos)
            continue;
        remember(line.substr(0, tab), line.substr(tab + 1));
    }
}

std::string LearnedChoices::serialize() const {
    // Sorted, so that the same choices always make the same file.
    const std::map<std::string_view, std::string_view> sorted(choices_.begin(), choices_.end());
    std::string content;
    for (const auto& [reading, character] : sorted) {
        content.append(reading);
        content += '\t';
        content.append(character);
        content += '\n';
    }
    return content;
}

const std::string* LearnedChoices::choiceFor(std::string_view reading) const {
    // The pointer refers to the value inside the map, so it changes with a later remember for that
    // reading and dangles after clear().
    const auto found = choices_.find(std::string(reading));
    return found == choices_.end() ? nullptr : &found->second;
}

void LearnedChoices::remember(std::string_view reading, std::string_view character) {
    // A tab or line break would break the file; readings and characters have none.
    auto clean = [](std::string_view s) {
        return !s.empty() && s.find_first_of("\t\n") == std::string_view::npos;
    };
    if (clean(reading) && clean(character))
        choices_[std::string(reading)] = std::string(character);
}

} // namespace ime
