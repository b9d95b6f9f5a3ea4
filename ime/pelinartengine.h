// PelinartEngine: the fcitx5 input method "Hán Nôm (Pelinart)". It maps
// fcitx5's keys onto an InputSession per input field and shows the session's
// preedit and candidates. The data file is mapped once when the engine loads;
// learned choices are saved behind the keys by a ChoiceWriter, a few seconds
// after a pick, from a one-shot timer of fcitx5's event loop.
#pragma once

#include "ime/choicewriter.h"
#include "ime/imedata.h"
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

    const ImeData* data() const { return data_.get(); }
    const LearnedChoices* learnedForSessions() const {
        return config_.learn.value() ? &learned_ : nullptr;
    }

private:
    void applyConfig();
    void update(fcitx::InputContext* ic);
    void pickSlot(fcitx::InputContext* ic, int slot);
    void remember(std::string_view reading, std::string_view character);
    InputSession& sessionOf(fcitx::InputContext* ic);

    fcitx::Instance* instance_;
    PelinartConfig config_;
    std::unique_ptr<ImeData> data_;
    LearnedChoices learned_;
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
