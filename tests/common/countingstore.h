// A dictionary store that notes every query and passes it on to a real one:
// shows how many look-ups a window ran, and with what.
#pragma once

#include "lookup/lookupengine.h"
#include "store/dictionarystore.h"

#include <QStringList>

class CountingStore : public store::DictionaryStore {
public:
    explicit CountingStore(store::DictionaryStore& real) : real_(real) {}

    QStringList queries; // "name:value" in the order asked
    // Look-ups answered by the engine are noted too: "han:reading",
    // "readings:character".
    lookup::LookupEngine::Listener lookUps() {
        return [this](lookup::LookupEngine::Direction direction, const QString& text) {
            queries << (direction == lookup::LookupEngine::Direction::ReadingToHan
                            ? QStringLiteral("han:")
                            : QStringLiteral("readings:")) +
                           text;
        };
    }
    int opens = 0;
    // Reading every entry for the look-up hands over the rows and then
    // fails, as a damaged page part-way through would.
    bool failReadingQueries = false;

    store::OpenResult openDictionary() override {
        ++opens;
        return real_.openDictionary();
    }
    store::QueryStatus queryByTotalStrokes(const QString& count,
                                           const store::Visitor<store::StrokeEntry>& v) override {
        queries << QStringLiteral("strokes:") + count;
        return real_.queryByTotalStrokes(count, v);
    }
    store::QueryStatus
    queryRadicalsByStrokes(const QString& count,
                           const store::Visitor<store::LabelledEntry>& v) override {
        queries << QStringLiteral("radicals:") + count;
        return real_.queryRadicalsByStrokes(count, v);
    }
    store::QueryStatus
    queryByRadicalAndExtraStrokes(const QString& radical, const QString& extra,
                                  const store::Visitor<store::LabelledEntry>& v) override {
        queries << QStringLiteral("radical:") + radical + QLatin1Char('/') + extra;
        return real_.queryByRadicalAndExtraStrokes(radical, extra, v);
    }
    store::QueryStatus queryEditorHanOfReading(const QString& syllable,
                                               const store::Visitor<store::DictEntry>& v) override {
        queries << QStringLiteral("editor:") + syllable;
        return real_.queryEditorHanOfReading(syllable, v);
    }
    store::QueryStatus queryRankedEntries(const store::Visitor<store::RankedEntry>& v) override {
        queries << QStringLiteral("ranked");
        return failing(real_.queryRankedEntries(v));
    }
    store::QueryStatus queryPicks(const store::Visitor<store::Pick>& v) override {
        return real_.queryPicks(v);
    }
    store::StatementResult savePicks(const std::vector<store::Pick>& picks) override {
        return real_.savePicks(picks);
    }
    store::StatementResult forgetAllPicks() override { return real_.forgetAllPicks(); }
    store::StatementResult insertEntry(const store::DictEntry& entry) override {
        return real_.insertEntry(entry);
    }
    store::StatementResult deleteEntry(const QString& reading, const QString& character) override {
        return real_.deleteEntry(reading, character);
    }

private:
    store::QueryStatus failing(store::QueryStatus status) const {
        return failReadingQueries ? store::QueryStatus::Failed : status;
    }

    store::DictionaryStore& real_;
};
