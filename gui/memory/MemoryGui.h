// The window layer kept in memory: controls remember what they were given, and tests press the
// buttons and keys that a user would. Nothing is drawn.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/Gui.h"

namespace gui::memory {

class MemoryListBox final : public ListBox {
  public:
    explicit MemoryListBox(const Bounds& b) : bounds(b) {}
    void SetItems(const std::vector<std::u16string>& list) override { items = list; }

    Bounds bounds;
    std::vector<std::u16string> items;
};

class MemoryButton final : public Button {
  public:
    MemoryButton(const Bounds& b, std::u16string t, ButtonRole r)
        : bounds(b), text(std::move(t)), role(r) {}
    void SetEnabled(bool value) override { enabled = value; }
    // A click with the mouse; a disabled button ignores it.
    void Click() const;

    Bounds bounds;
    std::u16string text;
    ButtonRole role;
    bool enabled = true;
};

class MemoryLabel final : public Label {
  public:
    MemoryLabel(const Bounds& b, std::u16string t) : bounds(b), text(std::move(t)) {}
    void SetText(const std::u16string& t) override { text = t; }

    Bounds bounds;
    std::u16string text;
};

class MemoryPanel;

// The controls of a form or a panel in the order they were created.
struct MemoryChildren {
    // The first button with that role, searching panels too; nullptr when there is none.
    const MemoryButton* FindButton(ButtonRole role) const;

    std::vector<std::unique_ptr<MemoryPanel>> panels;
    std::vector<std::unique_ptr<MemoryLabel>> labels;
    std::vector<std::unique_ptr<MemoryListBox>> listBoxes;
    std::vector<std::unique_ptr<MemoryButton>> buttons;
};

// Container operations shared by the form and the panel.
template <class Base>
class MemoryContainer : public Base, public MemoryChildren {
  public:
    Panel& AddPanel(const Bounds& b) override;
    Label& AddLabel(const Bounds& b, const std::u16string& t) override {
        return *labels.emplace_back(std::make_unique<MemoryLabel>(b, t));
    }
    ListBox& AddListBox(const Bounds& b) override {
        return *listBoxes.emplace_back(std::make_unique<MemoryListBox>(b));
    }
    Button& AddButton(const Bounds& b, const std::u16string& t, ButtonRole r) override {
        return *buttons.emplace_back(std::make_unique<MemoryButton>(b, t, r));
    }
};

class MemoryPanel final : public MemoryContainer<Panel> {
  public:
    explicit MemoryPanel(const Bounds& b) : bounds(b) {}

    Bounds bounds;
};

template <class Base>
Panel& MemoryContainer<Base>::AddPanel(const Bounds& b) {
    return *panels.emplace_back(std::make_unique<MemoryPanel>(b));
}

class MemoryApplication;

// A form whose window is its client area below a title bar (there is no other border in memory).
class MemoryForm final : public MemoryContainer<Form> {
  public:
    MemoryForm(const MemoryApplication& app, FormStyle s) : style(std::move(s)), app_(app) {}

    int Left() const override { return left; }
    int Top() const override { return top; }
    void SetLeft(int value) override { left = value; }
    void SetTop(int value) override { top = value; }
    int Width() const override { return style.clientWidth; }
    int Height() const override { return titleBarHeight + style.clientHeight; }
    int TitleBarHeight() const override { return titleBarHeight; }
    std::vector<Screen> Screens() const override;
    // Asks OnCloseQuery, then fires OnClose once; a closed form stays closed and runs no waiting
    // action.
    void Close() override;
    void SetBusy(bool value) override {
        busy = value;
        busyChanges.push_back(value);
    }
    void After(int milliseconds, std::function<void()> action) override {
        waitingDelay = milliseconds;
        waiting = std::move(action);
    }
    // Records the question and answers as answerRetry does (cancel when there is none).
    bool AskRetry(const gui::RetryQuestion& question) override;

    // Runs the waiting action, as the message loop does when its time has come; false when none
    // waits.
    bool RunWaiting();

    // Fires OnShow, makes the form visible and fires OnShown.
    void Show();
    // Enter presses the default button, Escape the cancel button.
    void PressEnter() const { Press(ButtonRole::Default); }
    void PressEscape() const { Press(ButtonRole::Cancel); }

    FormStyle style;
    int left = 0;
    int top = 0;
    int titleBarHeight = 23;
    bool visible = false;
    bool closed = false;
    bool busy = false;
    std::vector<bool> busyChanges;  // every SetBusy, in order
    std::function<void()> waiting;  // the action After was given, until it runs
    int waitingDelay = 0;
    std::vector<gui::RetryQuestion> questions;  // every question asked, in order
    std::function<bool(const gui::RetryQuestion&)> answerRetry;

  private:
    void Press(ButtonRole role) const;

    const MemoryApplication& app_;
};

class MemoryApplication final : public Application {
  public:
    void Initialize() override { initialized = true; }
    void SetMainFormOnTaskBar(bool onTaskBar) override { mainFormOnTaskBar = onTaskBar; }
    void SetTitle(const std::u16string& t) override { title = t; }
    Form& CreateForm(const FormStyle& style) override {
        return *forms.emplace_back(std::make_unique<MemoryForm>(*this, style));
    }
    // Shows the main form, lets whileShown act as the user, runs the actions the form leaves
    // waiting while it stays open, and closes it if the user left it open. Answers 0.
    int Run() override;

    MemoryForm& MainForm() const { return *forms.at(0); }

    // The monitors in screen pixels; unless a test says otherwise, one 1920 x 1080 monitor with
    // a task bar 40 pixels high along its bottom edge.
    std::vector<Screen> screens{{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}}};
    std::function<void(MemoryForm&)> whileShown;
    bool initialized = false;
    bool mainFormOnTaskBar = false;
    std::u16string title;
    std::vector<std::unique_ptr<MemoryForm>> forms;
};

}  // namespace gui::memory
