// The user's choices kept across runs (QSettings): the two character fonts
// and how Vietnamese is typed into the reading boxes. Each change is saved
// at once when the options were loaded from the settings.
#pragma once

#include "lookup/lookupengine.h"
#include "spelling/vietcomposer.h"

#include <QString>

class Options {
public:
    // Defaults, not kept anywhere (tests).
    Options() = default;
    // The saved choices; later changes are saved.
    static Options load();

    // The font set on the document before a chosen character is inserted.
    const QString& cjkvFont1() const { return cjkvFont1_; }
    // The font the candidate slots switch to (Alt+F).
    const QString& cjkvFont2() const { return cjkvFont2_; }
    void setCjkvFont1(const QString& family);
    void setCjkvFont2(const QString& family);

    spelling::InputConvention convention() const { return composer_.convention(); }
    void setConvention(spelling::InputConvention convention);
    // How Vietnamese is composed from plain keys in the boxes that take a syllable.
    const spelling::VietComposer& composer() const { return composer_; }

    // Most likely first (the default), or by character code as the
    // dictionary lists them.
    lookup::CandidateOrder candidateOrder() const { return order_; }
    void setCandidateOrder(lookup::CandidateOrder order);
    // Whether the characters the user sends move ahead next time.
    bool learns() const { return learns_; }
    void setLearns(bool learns);
    // Quick typing in the Viet-to-Han reading box: Enter sends the first
    // character, and spaces, punctuation and new paragraphs go on to the
    // document, so a line is written without leaving the window.
    bool quickTyping() const { return quickTyping_; }
    void setQuickTyping(bool on);
    // The sentence marks that quick typing sends after Han and Nôm text in
    // their full-width forms (，。：；！？); off (the default): as typed.
    bool fullWidthMarks() const { return fullWidthMarks_; }
    void setFullWidthMarks(bool on);

private:
    void save() const;

    QString cjkvFont1_;
    QString cjkvFont2_;
    spelling::VietComposer composer_;
    lookup::CandidateOrder order_ = lookup::CandidateOrder::Ranked;
    bool learns_ = true;
    bool quickTyping_ = true;
    bool fullWidthMarks_ = false;
    bool persistent_ = false;
};
