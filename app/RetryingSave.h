// Writes a file that another program may hold for a moment (a virus scanner, an indexer, an
// editor): a failed write is tried again for a short while, from the message loop so that the
// window goes on painting; when it still fails, the user is asked whether to try again. It tells
// when it is trying, so that the window can show it.
#pragma once

#include <functional>

#include "gui/Gui.h"

class RetryingSave {
  public:
    // save: one whole write, true when it succeeded; it must leave no partial file when it fails.
    // done: called once the write succeeded (true) or the user gave up (false).
    // trying: called with true when the tries after a failed write begin, with false when they
    // end (the user is asked, the write succeeded, or Stop).
    RetryingSave(gui::Form& form, std::function<bool()> save, std::function<void(bool)> done,
                 std::function<void(bool)> trying);

    // Writes at once and answers true when that succeeded. Otherwise goes on trying, asks the
    // question that question makes (right after the last failed write, so that it can tell why)
    // when the tries are used up, and calls done when it has an outcome.
    bool Start(std::function<gui::RetryQuestion()> question);
    // Gives up without calling done (the user cancelled while it was trying).
    void Stop();
    // True from a failed first write until done is called or Stop.
    bool Running() const { return running_; }

    // The tries after a failed one: every kRetryInterval milliseconds, kRetries times (three
    // seconds), after the first write and after each retry the user chooses.
    static constexpr int kRetryInterval = 250;
    static constexpr int kRetries = 12;

  private:
    void TryAgain();
    void SetTrying(bool trying);
    void Finish(bool saved);

    gui::Form& form_;
    std::function<bool()> save_;
    std::function<void(bool)> done_;
    std::function<void(bool)> trying_;
    std::function<gui::RetryQuestion()> question_;
    bool running_ = false;
    int retriesLeft_ = 0;
};
