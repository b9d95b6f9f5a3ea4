// Composes Vietnamese in the reading box from plain keystrokes, for people
// without a Vietnamese input method: Telex (hoaf) or VNI (hoa2) gives hoà.
#pragma once

#include "spelling/vietspelling.h"

#include <QHash>
#include <QString>
#include <optional>

namespace spelling {

class VietComposer {
public:
    explicit VietComposer(InputConvention convention = InputConvention::Off);

    InputConvention convention() const { return convention_; }
    void setConvention(InputConvention convention) {
        convention_ = convention;
        composed_.clear();
    }

    // textBeforeCaret is the box's text up to the caret; only the word at its
    // end is composed. Returns the text that replaces textBeforeCaret, or
    // nothing when the key is to be inserted as typed (Off, a key that
    // composes nothing here, a word that is no Vietnamese syllable).
    std::optional<QString> compose(const QString& textBeforeCaret, QChar key) const;

    // Types keys one after another from text, as a user would: the text that
    // results. Handy for pasted key sequences.
    QString composeAll(const QString& keys, const QString& text = QString()) const;

private:
    InputConvention convention_;
    // A person types the same few thousand syllables again and again: the
    // composed word for each (word, key) typed, cleared when it grows large.
    // Working a key out costs several normalizations; a repeat costs one look-up.
    mutable QHash<QString, std::optional<QString>> composed_;
};

} // namespace spelling
