// The main window's layout: sizes and positions in pixels, relative to the parent control.
#pragma once

#include "gui/Gui.h"

namespace layout {

// The application's title, also the main window's caption.
inline constexpr char16_t kTitle[] = u"Lumo - レイヤ名クリア";

inline const gui::FormStyle kForm{kTitle,
                                  333,
                                  245,
                                  192 + 220 * 256 + 192 * 65536,  // money green
                                  u"Tahoma",
                                  13};

// The list area above the buttons.
constexpr gui::Bounds kPanel1{0, 0, 333, 204};
constexpr gui::Bounds kLabel1{8, 8, 81, 16};
constexpr gui::Bounds kLabel2{176, 8, 34, 16};
constexpr gui::Bounds kListBox1{8, 24, 153, 177};
constexpr gui::Bounds kListBox2{176, 24, 153, 177};
// The button bar along the bottom edge.
constexpr gui::Bounds kPanel2{0, 204, 333, 41};
constexpr gui::Bounds kButton1{4, 4, 85, 35};
constexpr gui::Bounds kButton2{100, 4, 130, 35};
// What Lumo is doing, or what went wrong with the drawing: at most two short lines right of the
// buttons.
constexpr gui::Bounds kLabel3{234, 6, 98, 32};

inline constexpr char16_t kLabel1Text[] = u"レイヤグループ";
inline constexpr char16_t kLabel2Text[] = u"レイヤ";
inline constexpr char16_t kButton1Text[] = u"ＯＫ (&Y)";
inline constexpr char16_t kButton2Text[] = u"キャンセル (&N)";
inline constexpr char16_t kReadingText[] = u"図面ファイルを\n読んでいます…";
inline constexpr char16_t kNoDrawingText[] = u"図面ファイルが\nありません";
inline constexpr char16_t kUnreadableText[] = u"図面ファイルを\n読めません";
inline constexpr char16_t kWritingText[] = u"書き込んで\nいます…";

}  // namespace layout
