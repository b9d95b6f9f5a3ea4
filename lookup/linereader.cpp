#include "lookup/linereader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lookup {
namespace {

// How the dictionary's order and the counted text make a character's
// reading, and how much the reading before weighs beside it. Chosen on a
// tenth of the counted lines left out of the model (prose 92.8%, vocabulary
// 89.5% of their characters, against 90.1% and 88.8% without the readings
// around): the figures change little around these values.
constexpr double listedWeight = 0.5; // the first listed reading, in counts
constexpr double contextWeight = 0.3;
constexpr double smoothing = 2.0;

bool isHan(char32_t c) {
    return QChar::script(c) == QChar::Script_Han;
}

// Punctuation written in Han text, as quốc ngữ writes it.
QString latinPunctuation(const QString& text) {
    QString out;
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x3002:
            out += QLatin1Char('.');
            break; // 。
        case 0x3001:
            out += QLatin1Char(',');
            break; // 、
        case 0x300C:
        case 0x300E:
            out += QChar(0x201C);
            break; // 「『
        case 0x300D:
        case 0x300F:
            out += QChar(0x201D);
            break; // 」』
        default:
            // Full-width forms (，：；！？（）) become their ordinary form.
            out += c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E
                       ? QChar(c.unicode() - 0xFF01 + 0x21)
                       : c;
        }
    }
    return out;
}

// Whether a text opens something (a bracket, a quotation mark): it then
// stands against what follows, not what precedes it.
bool opens(const QString& text) {
    if (text.isEmpty())
        return false;
    const QChar::Category c = text.back().category();
    return c == QChar::Punctuation_Open || c == QChar::Punctuation_InitialQuote;
}

} // namespace

std::vector<LineReader::Token> LineReader::tokens(const QString& text) {
    std::vector<Token> out;
    QString run;
    int start = 0;
    const auto flush = [&] {
        if (!run.isEmpty())
            out.push_back({run, false, {}, false, start});
        run.clear();
    };
    for (int i = 0; i < text.size();) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                               ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                               : text.at(i).unicode();
        const int length = c > 0xFFFF ? 2 : 1;
        if (isHan(c)) {
            flush();
            out.push_back({text.mid(i, length), true, {}, false, i});
        } else if (QChar::isSpace(c)) {
            flush();
        } else {
            if (run.isEmpty())
                start = i;
            run += text.mid(i, length);
        }
        i += length;
    }
    flush();
    return out;
}

LineReader::Line LineReader::read(const QString& text, const std::vector<Pin>& pins) const {
    Line line;
    line.tokens = tokens(text);
    std::vector<Token*> run;
    std::size_t character = 0;
    const CompiledIndex* index = engine_.index();
    for (Token& token : line.tokens) {
        if (!token.character) {
            decode(run);
            run.clear();
            continue;
        }
        const LookupEngine::Answer found = engine_.findReadings(token.text);
        for (std::size_t i = 0; i < found.size(); ++i) {
            // One entry a reading: a reading listed twice is the same word read.
            const std::string_view reading = found.at(i).reading;
            if (std::none_of(token.readings.begin(), token.readings.end(),
                             [&](std::uint32_t n) { return index->entry(n).reading == reading; }))
                token.readings.push_back(found.number(i));
        }
        for (const Pin& pin : pins) {
            const auto at = std::find(token.readings.begin(), token.readings.end(), pin.entry);
            if (pin.character != character || at == token.readings.end())
                continue;
            std::rotate(token.readings.begin(), at, at + 1);
            token.pinned = true;
        }
        ++character;
        if (token.readings.empty()) {
            decode(run);
            run.clear();
            continue;
        }
        run.push_back(&token);
    }
    decode(run);

    // Syllables apart by one space; punctuation against the word before it,
    // an opening mark against the word after it.
    bool open = true; // at the start, or after an opening mark
    for (Token& token : line.tokens) {
        QString shown;
        if (!token.character) {
            shown = latinPunctuation(token.text);
        } else if (token.readings.empty()) {
            line.allFound = false;
            shown = token.text;
        } else {
            shown = qText(index->entry(token.readings.front()).reading);
        }
        const bool mark = !token.character && !shown.front().isLetterOrNumber();
        if (!line.reading.isEmpty() && !open && !(mark && !opens(shown)))
            line.reading += QLatin1Char(' ');
        token.readingStart = int(line.reading.size());
        line.reading += shown;
        token.readingLength = int(shown.size());
        open = mark && opens(shown);
    }
    return line;
}

// Orders the readings of a run of characters for the run: a lattice over
// their readings, scored by how each character is read (the counted text,
// the dictionary's order as a prior) and which reading follows which; each
// reading's place by the best line through it.
void LineReader::decode(const std::vector<Token*>& run) const {
    if (run.empty() || !model_)
        return;
    const CompiledIndex* index = engine_.index();
    const std::size_t n = run.size();
    std::vector<std::vector<std::string_view>> readings(n);
    std::vector<std::vector<double>> readAs(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Token& token = *run[i];
        const std::size_t k = token.pinned ? 1 : token.readings.size();
        const std::string character = token.text.toStdString();
        double total = 0;
        for (std::size_t j = 0; j < k; ++j) {
            const std::string_view r = index->entry(token.readings[j]).reading;
            readings[i].push_back(r);
            const double place = double(j + 1);
            readAs[i].push_back(model_->readAs(character, r) + listedWeight / (place * place));
            total += readAs[i].back();
        }
        for (double& e : readAs[i])
            e = std::log(e / total);
    }
    // How likely reading b follows reading a, smoothed towards how common b is.
    const double all = double(model_->total()) + double(model_->readings());
    const auto follows = [&](std::string_view a, std::string_view b) {
        const double common = (double(model_->count(b)) + 0.5) / all;
        return contextWeight * std::log((double(model_->follows(a, b)) + smoothing * common) /
                                        (double(model_->count(a)) + smoothing));
    };
    const double none = -std::numeric_limits<double>::infinity();
    std::vector<std::vector<std::vector<double>>> step(n);
    for (std::size_t i = 1; i < n; ++i) {
        step[i].assign(readings[i - 1].size(), std::vector<double>(readings[i].size()));
        for (std::size_t p = 0; p < readings[i - 1].size(); ++p) {
            for (std::size_t j = 0; j < readings[i].size(); ++j)
                step[i][p][j] = follows(readings[i - 1][p], readings[i][j]);
        }
    }
    std::vector<std::vector<double>> forward(n), backward(n);
    forward[0] = readAs[0];
    for (std::size_t i = 1; i < n; ++i) {
        forward[i].assign(readings[i].size(), none);
        for (std::size_t p = 0; p < readings[i - 1].size(); ++p) {
            for (std::size_t j = 0; j < readings[i].size(); ++j)
                forward[i][j] =
                    std::max(forward[i][j], forward[i - 1][p] + step[i][p][j] + readAs[i][j]);
        }
    }
    backward[n - 1].assign(readings[n - 1].size(), 0.0);
    for (std::size_t i = n - 1; i-- > 0;) {
        backward[i].assign(readings[i].size(), none);
        for (std::size_t j = 0; j < readings[i].size(); ++j) {
            for (std::size_t next = 0; next < readings[i + 1].size(); ++next)
                backward[i][j] =
                    std::max(backward[i][j],
                             step[i + 1][j][next] + readAs[i + 1][next] + backward[i + 1][next]);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::size_t> order(readings[i].size());
        for (std::size_t j = 0; j < order.size(); ++j)
            order[j] = j;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return forward[i][a] + backward[i][a] > forward[i][b] + backward[i][b];
        });
        std::vector<std::uint32_t> sorted;
        sorted.reserve(run[i]->readings.size());
        for (const std::size_t j : order)
            sorted.push_back(run[i]->readings[j]);
        sorted.insert(sorted.end(), run[i]->readings.begin() + std::ptrdiff_t(order.size()),
                      run[i]->readings.end());
        run[i]->readings = std::move(sorted);
    }
}

} // namespace lookup
