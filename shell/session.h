// What the program's windows share for the whole run: the dictionary, the
// word processor, the window instances, the hand-over to the Han-to-Viet
// window, the options, and how messages are shown and the program ended
// (both replaceable, so tests can watch them).
#pragma once

#include "shell/documentsender.h"
#include "shell/handover.h"
#include "shell/lookupservices.h"
#include "shell/options.h"
#include "shell/ranking.h"
#include "shell/windowplaces.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class BridgeQueue;
class WordBridge;
class WindowRegistry;
namespace store {
class DictionaryStore;
}

class Session : public QObject {
    Q_OBJECT

public:
    // The word processor's calls run in order on a queue of their own.
    Session(store::DictionaryStore& store, std::unique_ptr<WordBridge> bridge,
            QObject* parent = nullptr);
    ~Session() override;

    store::DictionaryStore& store() const { return store_; }
    BridgeQueue& bridge() const { return *bridge_; }
    WindowRegistry& windows() const { return *windows_; }
    Navigator& navigator() const;
    HandOver& handOver() { return handOver_; }
    Options& options() { return options_; }
    // Where the user left each window (kept only once settings are attached).
    WindowPlaces& places() { return places_; }
    Ranking& ranking() { return *ranking_; }
    const Options& options() const { return options_; }

    DocumentSender& sender() { return *sender_; }
    LookupServices services();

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
    BridgeQueue* bridge_;
    WindowRegistry* windows_;
    HandOver handOver_;
    Options options_;
    WindowPlaces places_;
    DocumentSender* sender_;
    Ranking* ranking_;
    bool checking_ = false;
};
