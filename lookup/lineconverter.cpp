#include "lookup/lineconverter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace lookup {
namespace {

// How many of a syllable's candidates the line is decoded over; the rest
// follow in the engine's order.
constexpr std::size_t decoded = 24;
// How strongly the counts of a pair hold against the prior (the prior's
// weight, in counts), and how much the pair seen from the right counts
// beside the pair seen from the left. Tuned on a tenth of the counted lines
// left out of the model (prose 92.4%, vocabulary 85.2% of their syllables,
// against 88.6% and 82.5% one syllable at a time).
constexpr double smoothing = 2.0;
constexpr double contextWeight = 0.5;
// The dictionary's weights are counts of use: their square root, as the
// prior, leaves more to the context.
constexpr double weightPower = 0.5;
// A pair the user wrote outweighs any context and any prior (e^8 ~ 3000
// times), and the pair written last the ones written before it.
constexpr double learnedPair = 8.0;
constexpr double learnedLast = 2.0;
// A word of the dictionary holding its syllables together (the few words
// the bundled data has change nothing on a held-out tenth of the counted
// lines; the user's own words are what it is for).
constexpr double wordBonus = 2.0;

// How many syllables a word of the dictionary has at the most, as a line
// looks for them.
constexpr std::size_t maxWordSyllables = 4;

std::size_t utf8Length(char lead) {
    const auto b = static_cast<unsigned char>(lead);
    return b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
}

bool isSyllableLetter(QChar c) {
    return c.isLetter() || c.category() == QChar::Mark_NonSpacing ||
           c.category() == QChar::Mark_SpacingCombining;
}

} // namespace

std::vector<LineConverter::Token> LineConverter::tokens(const QString& text) {
    std::vector<Token> out;
    QString run;
    bool letters = false;
    int start = 0;
    const auto flush = [&] {
        if (!run.isEmpty())
            out.push_back({run, letters, {}, {}, false, start});
        run.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isSpace()) {
            flush();
            continue;
        }
        const bool letter = isSyllableLetter(c);
        if (!run.isEmpty() && letter != letters)
            flush();
        if (run.isEmpty())
            start = i;
        letters = letter;
        run += c;
    }
    flush();
    return out;
}

LineConverter::Line LineConverter::convert(const QString& text, const std::vector<Pin>& pins) {
    return convert(tokens(text), pins);
}

LineConverter::Line LineConverter::convert(std::vector<Token> tokens,
                                           const std::vector<Pin>& pins) {
    Line line;
    line.tokens = std::move(tokens);
    std::vector<Token*> run;
    std::size_t syllable = 0;
    for (Token& token : line.tokens) {
        if (!token.syllable) {
            decode(run);
            run.clear();
            continue;
        }
        const LookupEngine::Answer found = engine_.findHan(token.text);
        for (std::size_t i = 0; i < found.size(); ++i) {
            token.candidates.push_back(found.number(i));
            token.learned.push_back(found.learned(i));
        }
        for (const Pin& pin : pins) {
            const auto at = std::find(token.candidates.begin(), token.candidates.end(), pin.entry);
            if (pin.syllable != syllable || at == token.candidates.end())
                continue;
            const std::size_t place = std::size_t(at - token.candidates.begin());
            std::rotate(token.candidates.begin(), at, at + 1);
            std::rotate(token.learned.begin(), token.learned.begin() + std::ptrdiff_t(place),
                        token.learned.begin() + std::ptrdiff_t(place) + 1);
            token.pinned = true;
        }
        ++syllable;
        if (token.candidates.empty()) {
            // Found nothing: it stays as its letters and breaks the context.
            decode(run);
            run.clear();
            continue;
        }
        run.push_back(&token);
    }
    decode(run);

    // Characters are joined; letters that found nothing stand apart from
    // their neighbours by one space, with none at the line's ends.
    const CompiledIndex* index = engine_.index();
    bool spaceNext = false;
    for (Token& token : line.tokens) {
        const bool letters = token.syllable && token.candidates.empty();
        if ((spaceNext || letters) && !line.converted.isEmpty())
            line.converted += QLatin1Char(' ');
        spaceNext = letters;
        token.convertedStart = int(line.converted.size());
        if (letters) {
            line.allFound = false;
            line.converted += token.text;
        } else if (!token.syllable) {
            line.converted += token.text;
        } else {
            line.converted += qText(index->han(token.candidates.front()));
        }
        token.convertedLength = int(line.converted.size()) - token.convertedStart;
    }
    return line;
}

std::string LineConverter::pairKey(std::string_view first, std::string_view second) {
    return std::string(first).append(" ").append(second);
}

std::optional<LineConverter::Pair>
LineConverter::pairAt(const Line& line, const CompiledIndex& index, std::size_t a, std::size_t b) {
    const auto found = [&](std::size_t t) {
        return t < line.tokens.size() && line.tokens[t].syllable &&
               !line.tokens[t].candidates.empty();
    };
    if (!found(a) || !found(b))
        return std::nullopt;
    const CompiledIndex::Entry x = index.entry(line.tokens[a].candidates.front());
    const CompiledIndex::Entry y = index.entry(line.tokens[b].candidates.front());
    return Pair{QString::fromStdString(pairKey(x.reading, y.reading)), qText(x.han) + qText(y.han)};
}

std::vector<LineConverter::Pair> LineConverter::pairsOf(const Line& line,
                                                        const CompiledIndex& index) {
    std::vector<Pair> out;
    for (std::size_t t = 1; t < line.tokens.size(); ++t) {
        if (std::optional<Pair> pair = pairAt(line, index, t - 1, t))
            out.push_back(std::move(*pair));
    }
    return out;
}

std::vector<LineConverter::Pair> LineConverter::taught(const Line& line,
                                                       const CompiledIndex& index) {
    std::vector<Pair> out;
    for (std::size_t t = 0; t < line.tokens.size(); ++t) {
        const Token& token = line.tokens[t];
        const bool alone =
            !(t > 0 && pairAt(line, index, t - 1, t)) && !pairAt(line, index, t, t + 1);
        if (token.pinned && !token.candidates.empty() && alone) {
            const CompiledIndex::Entry c = index.entry(token.candidates.front());
            out.push_back({qText(c.reading), qText(c.han)});
        }
    }
    std::vector<Pair> pairs = pairsOf(line, index);
    out.insert(out.end(), std::make_move_iterator(pairs.begin()),
               std::make_move_iterator(pairs.end()));
    return out;
}

// The dictionary's words of several syllables (one entry, a character a
// syllable: the usage words, the user's own) found in the run: their
// characters' transitions get a bonus, so that a word holds together.
bool LineConverter::addWords(const std::vector<Token*>& run,
                             const std::vector<std::vector<std::string_view>>& han,
                             std::vector<std::vector<std::vector<double>>>& step) {
    const CompiledIndex* index = engine_.index();
    bool added = false;
    for (std::size_t i = 0; i + 1 < run.size(); ++i) {
        QString joined = run[i]->text;
        for (std::size_t k = 2; k <= maxWordSyllables && i + k <= run.size(); ++k) {
            joined += QLatin1Char(' ') + run[i + k - 1]->text;
            const LookupEngine::Answer found = engine_.findHan(joined);
            for (std::size_t e = 0; e < found.size(); ++e) {
                const std::string_view word = index->han(found.number(e));
                // Its characters, one a syllable, each among the syllable's decoded ones.
                std::vector<std::size_t> at;
                std::size_t offset = 0;
                for (std::size_t j = 0; j < k && offset < word.size(); ++j) {
                    const std::size_t length = utf8Length(word[offset]);
                    const std::string_view c = word.substr(offset, length);
                    offset += length;
                    const auto place = std::find(han[i + j].begin(), han[i + j].end(), c);
                    if (place == han[i + j].end())
                        break;
                    at.push_back(std::size_t(place - han[i + j].begin()));
                }
                if (at.size() != k || offset != word.size())
                    continue;
                for (std::size_t j = 1; j < k; ++j)
                    step[i + j][at[j - 1]][at[j]] += wordBonus;
                added = true;
            }
        }
    }
    return added;
}

// Orders the candidates of a run of syllables for the run: a lattice over
// their first candidates, scored by the engine's order (a prior) and the
// counted pairs; each candidate's place by the best line through it.
void LineConverter::decode(std::vector<Token*>& run) {
    if (run.size() < 2)
        return;
    // Without a model or anything learned, only the dictionary's words can
    // change the engine's order (found below).
    const bool context = model_ || engine_.hasLearned();
    const auto pairCount = [this](std::string_view a, std::string_view b) {
        return model_ ? model_->pairCount(a, b) : 0;
    };
    const CompiledIndex* index = engine_.index();
    const std::size_t n = run.size();
    // The prior of each candidate: the engine's order, as weights that fall
    // with the place (picked characters first, then by the dictionary's weights).
    std::vector<std::vector<double>> prior(n);
    std::vector<std::vector<std::string_view>> han(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A pinned syllable is its one character; the others follow as they are.
        const std::size_t k = run[i]->pinned ? 1 : std::min(decoded, run[i]->candidates.size());
        double total = 0;
        for (std::size_t j = 0; j < k; ++j) {
            const std::uint32_t number = run[i]->candidates[j];
            prior[i].push_back(std::pow(double(index->entry(number).weight) + 1.0, weightPower));
            han[i].push_back(index->han(number));
        }
        // What the user picked leads the prior as it leads the engine's order.
        const double strongest = *std::max_element(prior[i].begin(), prior[i].end());
        for (std::size_t j = 0; j < k; ++j) {
            if (j < run[i]->learned.size() && run[i]->learned[j] > 0)
                prior[i][j] = strongest * (2.0 + run[i]->learned[j]);
            total += prior[i][j];
        }
        for (double& p : prior[i])
            p /= total;
    }
    // Both directions, each over the candidates of one syllable, counts
    // smoothed by the prior: c after prev among the syllable's characters,
    // and prev before c among the previous syllable's (without its prior,
    // counted once already). A pair never seen scores as the prior alone.
    std::vector<double> before;
    const auto transition = [&](std::size_t i, std::size_t prevJ, std::vector<double>& out) {
        const std::string_view prev = han[i - 1][prevJ];
        out.resize(han[i].size());
        if (prevJ == 0) {
            // How often each of the syllable's characters followed any of the previous one's.
            before.assign(han[i].size(), 0.0);
            for (std::size_t j = 0; j < han[i].size(); ++j) {
                for (const std::string_view p : han[i - 1])
                    before[j] += pairCount(p, han[i][j]);
            }
        }
        std::vector<double> pairs(han[i].size());
        double after = 0;
        for (std::size_t j = 0; j < out.size(); ++j) {
            pairs[j] = pairCount(prev, han[i][j]);
            after += pairs[j];
        }
        for (std::size_t j = 0; j < out.size(); ++j) {
            const double forward = (pairs[j] + smoothing * prior[i][j]) / (after + smoothing);
            const double backward =
                (pairs[j] + smoothing * prior[i - 1][prevJ]) / (before[j] + smoothing);
            out[j] = std::log(forward) +
                     contextWeight * (std::log(backward) - std::log(prior[i - 1][prevJ]));
        }
    };
    // The pairs the user wrote: a bonus on their transitions.
    const auto addLearned = [&](std::size_t i, std::vector<std::vector<double>>& steps) {
        if (!engine_.hasLearned())
            return;
        std::vector<std::string_view> readings;
        for (std::size_t p = 0; p < han[i - 1].size(); ++p) {
            const std::string_view r = index->entry(run[i - 1]->candidates[p]).reading;
            if (std::find(readings.begin(), readings.end(), r) == readings.end())
                readings.push_back(r);
        }
        std::vector<std::string_view> nextReadings;
        for (std::size_t j = 0; j < han[i].size(); ++j) {
            const std::string_view r = index->entry(run[i]->candidates[j]).reading;
            if (std::find(nextReadings.begin(), nextReadings.end(), r) == nextReadings.end())
                nextReadings.push_back(r);
        }
        bool any = false;
        for (const std::string_view a : readings) {
            for (const std::string_view b : nextReadings)
                any = any || engine_.hasLearnedReading(pairKey(a, b));
        }
        if (!any)
            return;
        std::int64_t latest = 0;
        std::vector<std::tuple<std::size_t, std::size_t, std::int64_t>> found;
        for (std::size_t p = 0; p < han[i - 1].size(); ++p) {
            const CompiledIndex::Entry a = index->entry(run[i - 1]->candidates[p]);
            for (std::size_t j = 0; j < han[i].size(); ++j) {
                const CompiledIndex::Entry b = index->entry(run[i]->candidates[j]);
                const std::string reading = pairKey(a.reading, b.reading);
                if (!engine_.hasLearnedReading(reading))
                    continue;
                const std::string pair = std::string(a.han).append(b.han);
                if (engine_.learnedCount(reading, pair) <= 0)
                    continue;
                const std::int64_t last = engine_.learnedLast(reading, pair);
                latest = std::max(latest, last);
                found.emplace_back(p, j, last);
            }
        }
        for (const auto& [p, j, last] : found)
            steps[p][j] += learnedPair + (last == latest ? learnedLast : 0.0);
    };
    const double none = -std::numeric_limits<double>::infinity();
    std::vector<std::vector<double>> forward(n), backward(n);
    forward[0].resize(han[0].size());
    for (std::size_t j = 0; j < han[0].size(); ++j)
        forward[0][j] = std::log(prior[0][j]);
    // The transitions, worked out once for both directions.
    std::vector<std::vector<std::vector<double>>> step(n);
    for (std::size_t i = 1; i < n; ++i) {
        step[i].resize(han[i - 1].size());
        for (std::size_t p = 0; p < han[i - 1].size(); ++p)
            transition(i, p, step[i][p]);
        addLearned(i, step[i]);
    }
    if (!addWords(run, han, step) && !context)
        return;
    for (std::size_t i = 1; i < n; ++i) {
        forward[i].assign(han[i].size(), none);
        for (std::size_t p = 0; p < han[i - 1].size(); ++p) {
            for (std::size_t j = 0; j < han[i].size(); ++j)
                forward[i][j] = std::max(forward[i][j], forward[i - 1][p] + step[i][p][j]);
        }
    }
    backward[n - 1].assign(han[n - 1].size(), 0.0);
    for (std::size_t i = n - 1; i-- > 0;) {
        backward[i].assign(han[i].size(), none);
        for (std::size_t j = 0; j < han[i].size(); ++j) {
            for (std::size_t next = 0; next < han[i + 1].size(); ++next)
                backward[i][j] =
                    std::max(backward[i][j], step[i + 1][j][next] + backward[i + 1][next]);
        }
    }
    // Each syllable's decoded candidates by the best line through them, the
    // engine's order among equals; the others after them as they were.
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<std::size_t> order(han[i].size());
        for (std::size_t j = 0; j < order.size(); ++j)
            order[j] = j;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return forward[i][a] + backward[i][a] > forward[i][b] + backward[i][b];
        });
        // The user's picks of each go with it.
        const auto reorder = [&order](auto& list) {
            std::remove_reference_t<decltype(list)> sorted;
            sorted.reserve(list.size());
            for (std::size_t j : order)
                sorted.push_back(list[j]);
            sorted.insert(sorted.end(), list.begin() + std::ptrdiff_t(order.size()), list.end());
            list = std::move(sorted);
        };
        reorder(run[i]->candidates);
        if (run[i]->learned.size() == run[i]->candidates.size())
            reorder(run[i]->learned);
    }
}

} // namespace lookup
