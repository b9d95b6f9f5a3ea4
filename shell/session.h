// What the program's windows share for the whole run: the dictionary, the
// word processor, the character handed between windows, the font options,
// the window instances, and how messages are shown and the program ended
// (both replaceable, so tests can watch them).
#pragma once

#include "spelling/vietcomposer.h"

#include <QObject>
#include <QString>
#include <functional>

class WordBridge;
class WindowRegistry;
namespace store {
class DictionaryStore;
}

class Session : public QObject {
    Q_OBJECT

public:
    Session(store::DictionaryStore& store, WordBridge& bridge, QObject* parent = nullptr);
    ~Session() override;

    store::DictionaryStore& store() const { return store_; }
    WordBridge& bridge() const { return bridge_; }
    WindowRegistry& windows() const { return *windows_; }

    // The character to look up when the Han-to-Viet window is next activated.
    QString pendingHan;
    // The font set on the document before a chosen character is inserted,
    // and the two fonts the candidate slots switch between.
    QString cjkvFont1;
    QString cjkvFont2;
    // How Vietnamese is composed from plain keys in the boxes that take a syllable.
    spelling::VietComposer composer;

    // An OK-only message box with the program's title; detail, when given,
    // says why in more words.
    std::function<void(const QString& text, const QString& detail)> showMessage;
    // Ends the program at once.
    std::function<void(int code)> exitProgram;

    // Opens (or confirms) the dictionary. On failure the store's message is
    // shown, then closing (the text the caller gives), then the program ends;
    // returns false.
    bool checkDictionary(const QString& closing);

private:
    store::DictionaryStore& store_;
    WordBridge& bridge_;
    WindowRegistry* windows_;
    bool checking_ = false;
};
