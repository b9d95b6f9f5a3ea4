/*
 * Counts which character follows which from lines of syllables and characters separated by a tab,
 * and answers those counts. fromText is the only builder; readFile and readFirst just fetch text
 * of at most maxFileSize bytes and pass it on. Each kept line adds its characters to counts_ and
 * total_, each adjacent pair to pairs_ under "prev\tcur", and each pair's left character to
 * followed_, so followed(prev) is the sum of pairCount(prev, x) over every x. Reading stops, with
 * cut_ set, at the first line whose new characters or pairs would pass the bounds.
 */
#include "lookup/contextmodel.h"

#include "lookup/boundedfile.h"
#include "lookup/cleantext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lookup {
namespace {

// The characters of a text, each as its UTF-8 bytes.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The length comes from the lead byte alone: for example 0xC3 gives 2, 0xE4 gives 3 and
        // 0xF0 gives 4; substr clips a sequence cut short at the text's end.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.push_back(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace

QStringList ContextModel::installedFiles(const QString& programDir) {
    const QDir dir(programDir);
    // cleanPath folds the "..", so a program in /usr/bin gives
    // /usr/share/pelinart/pelinart-context.tsv as the second place.
    return {dir.filePath(QLatin1String(fileName)),
            QDir::cleanPath(
                dir.filePath(QStringLiteral("../share/pelinart/") + QLatin1String(fileName)))};
}

std::unique_ptr<const ContextModel> ContextModel::readFile(const std::string& path,
                                                           std::string* error) {
    BoundedFile::Problem problem{};
    const std::optional<std::string> text = BoundedFile::read(path, maxFileSize, &problem, error);
    // Null only when the read fails; text with no usable line still gives a model, just an empty
    // one.
    if (!text)
        return nullptr;
    return fromText(*text);
}

std::optional<std::string> ContextModel::readFirstText(const QStringList& files, QString* why) {
    // This remains the reason only when files is empty; each file that fails replaces it, so why
    // names the last failure.
    QString problem = QStringLiteral("no file of counted lines is named");
    for (const QString& file : files) {
        if (!QFileInfo::exists(file)) {
            problem = file + QStringLiteral(": not found");
            continue;
        }
        BoundedFile::Problem kind{};
        std::string error;
        if (std::optional<std::string> text = BoundedFile::read(
                QFile::encodeName(file).toStdString(), maxFileSize, &kind, &error))
            return text;
        problem = file + QStringLiteral(": ") + QString::fromStdString(error);
    }
    if (why)
        *why = problem;
    return std::nullopt;
}

std::unique_ptr<const ContextModel> ContextModel::readFirst(const QStringList& files,
                                                            QString* why) {
    const std::optional<std::string> text = readFirstText(files, why);
    return text ? fromText(*text) : nullptr;
}

std::unique_ptr<const ContextModel> ContextModel::fromText(std::string_view text) {
    auto model = std::unique_ptr<ContextModel>(new ContextModel);
    std::string key;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // With no newline left, end is npos: the line is the rest of the text and the text
        // empties, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        // A line of running text, not a whole book on one line; clean text.
        const std::string_view written = line.substr(tab + 1);
        if (written.size() > maxLineBytes || !CleanText::isClean(written))
            continue;
        const std::vector<std::string_view> chars = characters(written);
        // The line's new characters and pairs must fit, or reading stops.
        std::size_t newCharacters = 0, newPairs = 0;
        for (std::size_t i = 0; i < chars.size(); ++i) {
            newCharacters += model->counts_.find(chars[i]) == model->counts_.end();
            if (i > 0) {
                // One key string serves every pair and line, so its buffer is reused rather than
                // built anew.
                key.assign(chars[i - 1]).append("\t").append(chars[i]);
                newPairs += model->pairs_.find(key) == model->pairs_.end();
            }
        }
        if (model->counts_.size() + newCharacters > maxCharacters ||
            model->pairs_.size() + newPairs > maxPairs) {
            model->cut_ = true;
            // This is a break, not a continue: later lines go unread, even those that would add
            // nothing new.
            break;
        }
        for (const std::string_view c : chars)
            ++model->counts_[std::string(c)];
        model->total_ += int(chars.size());
        for (std::size_t i = 1; i < chars.size(); ++i) {
            key.assign(chars[i - 1]).append("\t").append(chars[i]);
            ++model->pairs_[key];
            ++model->followed_[std::string(chars[i - 1])];
        }
    }
    return model;
}

int ContextModel::pairCount(std::string_view prev, std::string_view cur) const {
    std::string key;
    key.reserve(prev.size() + cur.size() + 1);
    key.append(prev).append("\t").append(cur);
    const auto found = pairs_.find(key);
    return found == pairs_.end() ? 0 : found->second;
}

int ContextModel::count(std::string_view character) const {
    const auto found = counts_.find(character);
    return found == counts_.end() ? 0 : found->second;
}

int ContextModel::followed(std::string_view prev) const {
    const auto found = followed_.find(prev);
    return found == followed_.end() ? 0 : found->second;
}

} // namespace lookup
