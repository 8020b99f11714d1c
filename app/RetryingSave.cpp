/*
 * Drives save_ from timers on form_. Start writes once and, on failure, schedules TryAgain.
 * TryAgain repeats until a write succeeds, or the count runs out and the AskRetry answer decides,
 * or Stop clears running_. Only Finish calls done_.
 */
#include "app/RetryingSave.h"

#include <utility>

RetryingSave::RetryingSave(gui::Form& form, std::function<bool()> save,
                           std::function<void(bool)> done, std::function<void(bool)> trying)
    : form_(form), save_(std::move(save)), done_(std::move(done)), trying_(std::move(trying)) {}

bool RetryingSave::Start(std::function<gui::RetryQuestion()> question) {
    if (save_()) return true;
    question_ = std::move(question);
    running_ = true;
    retriesLeft_ = kRetries;
    SetTrying(true);
    form_.After(kRetryInterval, [this] { TryAgain(); });
    return false;
}

void RetryingSave::Stop() {
    running_ = false;
    SetTrying(false);
}

void RetryingSave::TryAgain() {
    // Timers scheduled before Stop still fire; this check makes them do nothing.
    if (!running_) return;
    if (save_()) {
        Finish(true);
        return;
    }
    // With retriesLeft_ at 12 from Start, the twelfth failed retry reaches 0 and falls through to
    // the question.
    if (--retriesLeft_ > 0) {
        form_.After(kRetryInterval, [this] { TryAgain(); });
        return;
    }
    SetTrying(false);
    const bool retry = form_.AskRetry(question_());
    if (!running_) return;  // the window was closed while the question was open
    if (!retry) {
        Finish(false);
        return;
    }
    // Once at once, then for a while again.
    SetTrying(true);
    // One more than kRetries because the immediate try below uses one, giving 1 + 12 tries.
    retriesLeft_ = kRetries + 1;
    TryAgain();
}

void RetryingSave::SetTrying(bool trying) {
    if (trying_) trying_(trying);
}

void RetryingSave::Finish(bool saved) {
    running_ = false;
    SetTrying(false);
    done_(saved);
}
