/*
 * Builds the retry question shown when the clearing job cannot be written: a fixed message naming
 * the exchange file, followed by advice chosen by the reason the platform gives for the failed
 * write.
 */
#include "app/UnwrittenAnswer.h"

namespace {

// What went wrong and what to do before choosing retry.
std::u16string Advice(platform::WriteFailure why) {
    using platform::WriteFailure;
    // There is one advice text for each listed WriteFailure case, and each ends with the request
    // to press retry; any other value gets the general default text.
    switch (why) {
        case WriteFailure::InUse:
            return u"ほかのプログラムがこのファイルを使用中です。"
                   u"そのプログラムを終了してから［再試行］を押してください。";
        case WriteFailure::NoPermission:
            return u"このファイルは読み取り専用か、書き込みのアクセス許可がありません。"
                   u"ファイルのプロパティで［読み取り専用］のチェックを外すか、アクセス許可を"
                   u"確認してから［再試行］を押してください。";
        case WriteFailure::NoFolder:
            return u"このファイルのフォルダーが見つかりません。フォルダーの名前を変更したり、"
                   u"ドライブを取り外したりしていないか確認してから［再試行］を押してください。";
        case WriteFailure::FolderNotWritable:
            return u"このフォルダーには書き込みのアクセス許可がありません。"
                   u"アクセス許可を確認してから［再試行］を押してください。"
                   u"解決しないときは、書き込みのできるフォルダーに Lumo を移してください。";
        case WriteFailure::MediumFull:
            return u"ディスクの空き領域が足りません。"
                   u"不要なファイルを削除してから［再試行］を押してください。";
        default:
            return u"ほかのプログラムがこのファイルを使用中か、このファイルに書き込みできない"
                   u"状態です。確認してから［再試行］を押してください。";
    }
}

}  // namespace

gui::RetryQuestion UnwrittenAnswerQuestion(const std::u16string& file, platform::WriteFailure why) {
    // The path stands on its own line between blank lines. The closing line says that cancelling
    // leaves the file unchanged, the same as the window's Cancel.
    return {u"Lumo",
            u"レイヤ名をクリアする指示を、次のファイルに書き込めませんでした。\n\n" + file +
                u"\n\n" + Advice(why) +
                u"\n［キャンセル］を押すと、ファイルを変更せずに終了します"
                u"（キャンセルしたときと同じです）。",
            u"再試行 (&R)", u"キャンセル (&N)"};
}
