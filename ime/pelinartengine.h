// PelinartEngine: the fcitx5 input method "Hán Nôm (Pelinart)". It maps
// fcitx5's keys onto an InputSession per input field and shows the session's
// preedit and candidates. Its data (the compiled look-up index without
// meanings, its own picks, and what the program shares) is read on a thread
// of its own when the engine loads and handed to fcitx5's thread when
// complete, so that no file is ever read while a key waits; keys typed
// until then are kept and played once it has come (or, when it cannot be
// read or the focus leaves first, their letters are committed as typed).
// The shared folder is watched (inotify, in fcitx5's event loop; its parent
// while it is gone, so that the watch comes back with it): when the program
// rewrites its file, a thread of the reader's reads it and builds the index
// with the user's entries, and fcitx5's thread swaps them in between two
// keys. How picks count, are taken back, forgotten and follow the program's
// is lookup::UserMemory's. The picks are saved behind the keys by a
// ChoiceWriter, a few seconds after a pick, from a one-shot timer. The
// counted lines that convert whole phrases are read on the loading thread
// too; without them a phrase converts a syllable at a time.
#pragma once

#include "ime/choicewriter.h"
#include "ime/inputsession.h"
#include "ime/pelinartconfig.h"
#include "ime/pickmemory.h"
#include "ime/programsharereader.h"

#include <fcitx-utils/event.h>
#include <fcitx-utils/eventdispatcher.h>
#include <fcitx-utils/unixfd.h>
#include <fcitx/addonfactory.h>
#include <fcitx/inputcontextproperty.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/instance.h>
#include <memory>
#include <thread>
#include <vector>

namespace ime {

class PelinartEngine;

// One InputSession for each input field.
class SessionProperty final : public fcitx::InputContextProperty {
public:
    explicit SessionProperty(PelinartEngine* engine);
    InputSession session;
    // Keys typed before the data came, to be played then.
    std::vector<fcitx::Key> waiting;
};

class PelinartEngine final : public fcitx::InputMethodEngineV2 {
public:
    // How long after a pick the choices are saved: picks in a row make one write.
    static constexpr std::uint64_t saveDelayUsec = 2'000'000;

    explicit PelinartEngine(fcitx::Instance* instance);
    ~PelinartEngine() override;

    void keyEvent(const fcitx::InputMethodEntry& entry, fcitx::KeyEvent& event) override;
    void activate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void deactivate(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;
    void reset(const fcitx::InputMethodEntry& entry, fcitx::InputContextEvent& event) override;

    const fcitx::Configuration* getConfig() const override { return &config_; }
    void setConfig(const fcitx::RawConfig& raw) override;
    void reloadConfig() override;

    lookup::LookupEngine* lookupEngine() { return &engine_; }

private:
    struct Loaded;
    void loaded(const std::shared_ptr<Loaded>& data);
    // What the program shares, read again after it changed.
    void programRead(const std::shared_ptr<const ProgramShareReader::Result>& share);
    void logProgramProblem(const ProgramShareReader::Result& share);
    // Reads the folder's changes from inotify; asks for a read of the
    // program's file when it was written, renamed in or deleted, or the
    // folder went or came back.
    void folderChanged(int fd);
    // The program's picks count here: sharing is on and it has a file.
    bool programPicksCount() const;
    // The program's picks into the memory: those of the same generation
    // count, its take-backs apply; a newer generation (it forgot) is followed.
    void followProgram();
    void forgetPicks();
    // The picks into the engine (none while learning is off): the input
    // method's own, with the program's of the same generation; then every
    // reading being typed looked up again.
    void applyLearned();
    // The reading a pick saved under key belongs to; empty when none has it.
    std::string readingOf(const std::string& key, const std::string& han);
    void applyConfig();
    void saveSoon();
    void saveNow();
    void update(fcitx::InputContext* ic);
    void showLine(fcitx::InputContext* ic, const InputSession& session);
    void showCandidates(fcitx::InputContext* ic, const InputSession& session);
    void pickSlot(fcitx::InputContext* ic, int slot);
    // A key into the session of ic; false when it goes on to the program.
    bool press(fcitx::InputContext* ic, const fcitx::Key& key);
    // Keys before the data came: kept, shown as typed, played or committed.
    bool keepUntilLoaded(fcitx::InputContext* ic, const fcitx::Key& key);
    void showWaiting(fcitx::InputContext* ic);
    void playWaiting(bool commitLetters);
    void commitWaiting(fcitx::InputContext* ic);
    void remember(std::string_view reading, std::string_view character);
    InputSession& sessionOf(fcitx::InputContext* ic);

    fcitx::Instance* instance_;
    PelinartConfig config_;
    lookup::LookupEngine engine_;
    lookup::UserMemory memory_;
    std::unique_ptr<PickMemory> file_; // where memory_ is saved
    std::shared_ptr<const ProgramShareReader::Result> program_;
    // Which character follows which, for whole phrases; null until loaded or without the file.
    std::shared_ptr<const lookup::ContextModel> context_;
    std::string programProblem_; // the last one logged, said once
    std::thread loader_;
    std::unique_ptr<ChoiceWriter> writer_;
    std::unique_ptr<ProgramShareReader> reader_;
    fcitx::UnixFD watch_; // inotify on the shared folder
    std::string folderPath_;
    int folderWatch_ = -1; // the folder's watch in watch_; -1 while it is gone
    int parentWatch_ = -1; // its parent's, while the folder is gone
    std::unique_ptr<fcitx::EventSourceIO> watchEvent_;
    bool loaded_ = false;
    // False when the picks' file was there but could not be read, or the
    // folder cannot be used: nothing is written then.
    bool choicesWritable_ = false;
    bool sharing_ = true;               // the name the picks are saved under
    bool forgetWhenLoaded_ = false;     // "forget" came before the picks were read
    fcitx::EventDispatcher dispatcher_; // the threads' results back to fcitx5's thread
    std::unique_ptr<fcitx::EventSourceTime> saveTimer_;
    fcitx::FactoryFor<SessionProperty> factory_;
};

class PelinartEngineFactory final : public fcitx::AddonFactory {
public:
    fcitx::AddonInstance* create(fcitx::AddonManager* manager) override;
};

} // namespace ime
