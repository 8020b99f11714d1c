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
    if (closed) return;
    closed = true;
    visible = false;
    if (OnClose) OnClose();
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
    form.Close();
    return 0;
}

}  // namespace gui::memory
