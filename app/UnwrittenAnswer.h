// The question the main window asks when its answer to the host could not be written.
#pragma once

#include <string>

#include "gui/Gui.h"

// file: the full path of the exchange file.
inline gui::RetryQuestion UnwrittenAnswerQuestion(const std::u16string& file) {
    return {u"Lumo",
            u"レイヤ名をクリアする指示を、次のファイルに書き込めませんでした。\n\n" + file +
                u"\n\nほかのプログラムがこのファイルを使用中か、このファイルに書き込みできない"
                u"状態です。使用中のプログラムを閉じてから［再試行］を押してください。\n"
                u"［キャンセル］を押すと、ファイルを変更せずに終了します（キャンセルしたときと"
                u"同じです）。",
            u"再試行 (&R)", u"キャンセル (&N)"};
}
