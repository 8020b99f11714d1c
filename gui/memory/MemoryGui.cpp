#include "gui/memory/MemoryGui.h"

#include <cstdint>

namespace gui::memory {

namespace {

// In 64 bits: a stored position may lie anywhere in the range of int.
bool Overlaps(const Bounds& a, const Bounds& b) {
    const auto reaches = [](int start, int length) { return std::int64_t{start} + length; };
    return a.left < reaches(b.left, b.width) && b.left < reaches(a.left, a.width) &&
           a.top < reaches(b.top, b.height) && b.top < reaches(a.top, a.height);
}

}  // namespace

void MemoryButton::Click() const {
    if (OnClick) OnClick();
}

const MemoryButton* MemoryChildren::FindButton(ButtonRole role) const {
    for (const auto& button : buttons) {
        if (button->role == role) return button.get();
    }
    for (const auto& panel : panels) {
        if (const MemoryButton* found = panel->FindButton(role)) return found;
    }
    return nullptr;
}

bool MemoryForm::IsOnScreen(int atLeft, int atTop) const {
    const Bounds window{atLeft, atTop, style.clientWidth, style.clientHeight};
    for (const Bounds& screen : app_.screens) {
        if (Overlaps(window, screen)) return true;
    }
    return false;
}

void MemoryForm::Close() {
    if (closed || (OnCloseQuery && !OnCloseQuery())) return;
    closed = true;
    visible = false;
    waiting = nullptr;
    if (OnClose) OnClose();
}

bool MemoryForm::AskRetry(const RetryQuestion& question) {
    questions.push_back(question);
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
}

void MemoryForm::Press(ButtonRole role) const {
    if (const MemoryButton* button = FindButton(role)) button->Click();
}

int MemoryApplication::Run() {
    MemoryForm& form = MainForm();
    form.Show();
    if (whileShown) whileShown(form);
    while (form.RunWaiting()) {
    }
    form.Close();
    return 0;
}

}  // namespace gui::memory
