// A small window layer: an application object, a form with show and close events, a busy state,
// a delayed action and a question in a message box, panels, labels, list boxes and push buttons.
// gui/win32 implements it on the Windows API; gui/memory keeps everything in memory so that form
// logic runs in native tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace gui {

// A rectangle in pixels, relative to the parent's client area (the screen for a form).
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// One monitor of the desktop, in screen pixels: all of it, and its work area (the part that task
// bars and docked tool bars leave free).
struct Screen {
    Bounds monitor;
    Bounds workArea;
};

class ListBox {
  public:
    virtual ~ListBox() = default;
    // Replaces the whole list by items, drawn once when all are in.
    virtual void SetItems(const std::vector<std::u16string>& items) = 0;
};

// Default: Enter presses it unless another button has the focus. Cancel: Escape presses it.
enum class ButtonRole { Plain, Default, Cancel };

class Button {
  public:
    virtual ~Button() = default;
    // A disabled button is drawn grey and cannot be pressed; buttons start enabled.
    virtual void SetEnabled(bool enabled) = 0;
    // Called when the enabled button is pressed: mouse, its role's key, its access key ("&" in
    // the text).
    std::function<void()> OnClick;
};

class Label {
  public:
    virtual ~Label() = default;
    // Replaces the text; "\n" starts a new line.
    virtual void SetText(const std::u16string& text) = 0;
};

class Panel;

// The form's client area or a panel. It owns the controls it creates; the order of creation is
// the tab order.
class Container {
  public:
    virtual ~Container() = default;
    virtual Panel& AddPanel(const Bounds& bounds) = 0;
    virtual Label& AddLabel(const Bounds& bounds, const std::u16string& text) = 0;
    virtual ListBox& AddListBox(const Bounds& bounds) = 0;
    virtual Button& AddButton(const Bounds& bounds, const std::u16string& text,
                              ButtonRole role) = 0;
};

// A plain area in the form's colour that holds other controls.
class Panel : public Container {};

// What a form looks like: a fixed single border, a system menu and a minimise button.
struct FormStyle {
    std::u16string caption;
    int clientWidth = 0;
    int clientHeight = 0;
    int color = 0;  // red + green * 256 + blue * 65536, for the form and its panels
    std::u16string fontName;
    int fontHeight = 0;  // character height in pixels, for every control
};

// A question with a retry and a cancel button, asked in a message box over a form.
struct RetryQuestion {
    std::u16string caption;
    std::u16string text;
    std::u16string retryText;   // the first button, which Enter presses
    std::u16string cancelText;  // the second button, which Escape presses
};

class Form : public Container {
  public:
    // Called once, right before the form becomes visible.
    std::function<void()> OnShow;
    // Called once, right after the form has become visible and been drawn, before the user can
    // act on it: for work during which the user should see the form waiting.
    std::function<void()> OnShown;
    // Called whenever the form is asked to close, for any reason; false keeps it open.
    std::function<bool()> OnCloseQuery;
    // Called once when the form closes; the application then ends.
    std::function<void()> OnClose;

    // The outer edges of the window in screen pixels.
    virtual int Left() const = 0;
    virtual int Top() const = 0;
    virtual void SetLeft(int left) = 0;
    virtual void SetTop(int top) = 0;
    // The window's outer size, and the height of the band along its top edge that holds the
    // title bar (with the frame's top edge): where the user grips the window to move it.
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int TitleBarHeight() const = 0;
    // The monitors of the desktop.
    virtual std::vector<Screen> Screens() const = 0;
    virtual void Close() = 0;
    // While busy, the mouse pointer over the form and its controls is the wait cursor.
    virtual void SetBusy(bool busy) = 0;
    // Calls action once, after about milliseconds, from the message loop: meanwhile the window
    // goes on painting and taking input. A new call replaces an action still waiting; a closed
    // form runs none.
    virtual void After(int milliseconds, std::function<void()> action) = 0;
    // Asks question in a modal message box with a warning sign over the form; true when the
    // user chose retry.
    virtual bool AskRetry(const RetryQuestion& question) = 0;
};

class Application {
  public:
    virtual ~Application() = default;
    virtual void Initialize() = 0;
    // The main form, not a hidden application window, carries the task-bar button.
    virtual void SetMainFormOnTaskBar(bool onTaskBar) = 0;
    virtual void SetTitle(const std::u16string& title) = 0;
    // The first form created is the main form. The application owns its forms.
    virtual Form& CreateForm(const FormStyle& style) = 0;
    // Shows the main form and runs until it has closed; answers the process exit code.
    virtual int Run() = 0;
};

}  // namespace gui
