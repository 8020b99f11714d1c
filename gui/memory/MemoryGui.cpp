/*
 * Implements the in-memory window layer. A button runs OnClick only while enabled, and key presses
 * go to the first button with the wanted role. A form closes once, after OnCloseQuery agrees, and
 * then drops any waiting action. Run shows the main form, lets the test act, drains the waiting
 * actions and then closes the form.
 */
#include "gui/memory/MemoryGui.h"

namespace gui::memory {

void MemoryButton::Click() const {
    if (enabled && OnClick) OnClick();
}

const MemoryButton* MemoryChildren::FindButton(ButtonRole role) const {
    for (const auto& button : buttons) {
        if (button->role == role) return button.get();
    }
    // The form's own buttons are searched before any panel. Panels are searched depth-first in
    // creation order.
    for (const auto& panel : panels) {
        if (const MemoryButton* found = panel->FindButton(role)) return found;
    }
    return nullptr;
}

std::vector<Screen> MemoryForm::Screens() const {
    return app_.screens;
}

void MemoryForm::Close() {
    // Checking closed first means a second Close asks OnCloseQuery nothing.
    if (closed || (OnCloseQuery && !OnCloseQuery())) return;
    closed = true;
    visible = false;
    waiting = nullptr;
    if (OnClose) OnClose();
}

bool MemoryForm::AskRetry(const RetryQuestion& question) {
    questions.push_back(question);
    // With no answerRetry set, the answer is false, as if cancel were chosen.
    return answerRetry && answerRetry(question);
}

bool MemoryForm::RunWaiting() {
    if (closed || !waiting) return false;
    // Taken out first: the action may leave a new one waiting.
    const std::function<void()> action = std::move(waiting);
    waiting = nullptr;
    action();
    return true;
}

void MemoryForm::Show() {
    if (OnShow) OnShow();
    visible = true;
    if (OnShown) OnShown();
}

void MemoryForm::Press(ButtonRole role) const {
    if (const MemoryButton* button = FindButton(role)) button->Click();
}

int MemoryApplication::Run() {
    MemoryForm& form = MainForm();
    form.Show();
    if (whileShown) whileShown(form);
    // Each pass runs one action. The loop stops when none is left or the form has closed.
    while (form.RunWaiting()) {
    }
    // If OnCloseQuery refuses, the form stays open, and Run still answers 0.
    form.Close();
    return 0;
}

}  // namespace gui::memory
