/*
 * Builds a ReadingModel by counting lines of syllables and characters into three string-keyed
 * maps. Its look-ups then rebuild the same keys to read the counts back.
 */
#include "lookup/readingmodel.h"

#include "lookup/cleantext.h"
#include "lookup/contextmodel.h"
#include "spelling/vietspelling.h"

#include <vector>

namespace lookup {
namespace {

// Each character's length comes from its UTF-8 lead byte alone; a character cut off at the end of
// the text is clipped to what remains.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, std::min(length, text.size() - i)));
        i += length;
    }
    return out;
}

} // namespace

std::unique_ptr<const ReadingModel> ReadingModel::fromText(std::string_view text) {
    auto model = std::unique_ptr<ReadingModel>(new ReadingModel);
    std::string key;
    std::vector<std::string_view> readings;
    // Each syllable as the dictionary spells it, worked out once.
    std::unordered_map<std::string_view, std::string> spelled;
    // Memoizes the case-folded spelling of each syllable. The map's keys are views into text, and
    // the returned references stay valid because unordered_map nodes never move, which the
    // string_views in readings rely on.
    const auto spelling = [&spelled](std::string_view syllable) -> const std::string& {
        auto found = spelled.find(syllable);
        if (found == spelled.end()) {
            const QString folded = spelling::VietSpelling::foldCase(
                QString::fromUtf8(syllable.data(), qsizetype(syllable.size())));
            found = spelled.emplace(syllable, folded.toStdString()).first;
        }
        return found->second;
    };
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Moves past the newline; a last line without one takes the rest of the text.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t tab = line.find('\t');
        if (line.empty() || line.front() == '#' || tab == std::string_view::npos)
            continue;
        // The same bounds as the model of context over the same lines: a line
        // of running text in clean text, and a model that stops growing.
        if (line.size() > ContextModel::maxLineBytes || !CleanText::isClean(line.substr(0, tab)) ||
            !CleanText::isClean(line.substr(tab + 1)))
            continue;
        // Once any map reaches its bound, reading stops for good rather than skipping the line.
        if (model->readAs_.size() >= ContextModel::maxPairs ||
            model->follows_.size() >= ContextModel::maxPairs ||
            model->counts_.size() >= ContextModel::maxCharacters)
            break;
        const std::vector<std::string_view> chars = characters(line.substr(tab + 1));
        readings.clear();
        for (std::size_t at = 0; at < tab;) {
            // Syllables are split at a space or '|', and empty pieces from doubled separators are
            // skipped; "nhân  dân" gives two readings.
            const std::size_t next = std::min(line.find_first_of(" |", at), tab);
            if (next > at)
                readings.push_back(spelling(line.substr(at, next - at)));
            at = next + 1;
        }
        // A line counts only when syllables and characters pair one to one: "nhân dân" against two
        // characters is counted, against three it is skipped.
        if (readings.size() != chars.size())
            continue;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            key.assign(chars[i]).append("\t").append(readings[i]);
            ++model->readAs_[key];
            ++model->counts_[std::string(readings[i])];
            if (i > 0) {
                key.assign(readings[i - 1]).append(" ").append(readings[i]);
                ++model->follows_[key];
            }
        }
        // total_ adds one per character paired with a reading.
        model->total_ += int(chars.size());
    }
    return model;
}

// Null when no file could be read.
std::unique_ptr<const ReadingModel> ReadingModel::readFirst(const QStringList& files,
                                                            QString* why) {
    const std::optional<std::string> text = ContextModel::readFirstText(files, why);
    return text ? fromText(*text) : nullptr;
}

// The transparent hash lets a string_view key be looked up without building a std::string.
int ReadingModel::find(const Counts& counts, std::string_view key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

// Builds the same character-tab-reading key as fromText, so reading must be in the case-folded
// spelling to match.
int ReadingModel::readAs(std::string_view character, std::string_view reading) const {
    std::string key;
    key.reserve(character.size() + reading.size() + 1);
    key.append(character).append("\t").append(reading);
    return find(readAs_, key);
}

int ReadingModel::follows(std::string_view a, std::string_view b) const {
    std::string key;
    key.reserve(a.size() + b.size() + 1);
    key.append(a).append(" ").append(b);
    return find(follows_, key);
}

int ReadingModel::count(std::string_view reading) const {
    return find(counts_, reading);
}

} // namespace lookup
