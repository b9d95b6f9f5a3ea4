// PelinartEngine: the fcitx5 input method "Hán Nôm (Pelinart)". It maps
// fcitx5's keys onto an InputSession per input field and shows the session's
// preedit and candidates. Its data (the compiled look-up index without
// meanings, and the learned choices) is read on a thread of its own when the
// engine loads and handed to fcitx5's thread when complete, so that no file
// is ever read while a key waits; until then nothing is found. Learned
// choices are saved behind the keys by a ChoiceWriter, a few seconds after a
// pick, from a one-shot timer of fcitx5's event loop.
#pragma once

#include "ime/choicewriter.h"
#include "ime/inputsession.h"
#include "ime/learnedchoices.h"
#include "ime/pelinartconfig.h"

#include <fcitx-utils/event.h>
#include <fcitx-utils/eventdispatcher.h>
#include <fcitx/addonfactory.h>
#include <fcitx/inputcontextproperty.h>
#include <fcitx/inputmethodengine.h>
#include <fcitx/instance.h>
#include <memory>
#include <thread>

namespace ime {

class PelinartEngine;

// One InputSession for each input field.
class SessionProperty final : public fcitx::InputContextProperty {
public:
    explicit SessionProperty(PelinartEngine* engine);
    InputSession session;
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
    // The learned choices into the engine (none while learning is off), and
    // every reading being typed looked up again.
    void applyLearned();
    void applyConfig();
    void update(fcitx::InputContext* ic);
    void pickSlot(fcitx::InputContext* ic, int slot);
    void remember(std::string_view reading, std::string_view character);
    InputSession& sessionOf(fcitx::InputContext* ic);

    fcitx::Instance* instance_;
    PelinartConfig config_;
    lookup::LookupEngine engine_;
    LearnedChoices learned_;
    std::thread loader_;
    std::unique_ptr<ChoiceWriter> writer_;
    // False when the choices file was there but could not be read.
    bool choicesWritable_ = true;
    fcitx::EventDispatcher dispatcher_; // the writer's reports back to fcitx5's thread
    std::unique_ptr<fcitx::EventSourceTime> saveTimer_;
    fcitx::FactoryFor<SessionProperty> factory_;
};

class PelinartEngineFactory final : public fcitx::AddonFactory {
public:
    fcitx::AddonInstance* create(fcitx::AddonManager* manager) override;
};

} // namespace ime
