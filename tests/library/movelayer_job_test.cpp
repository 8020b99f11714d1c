// The example tool's work apart from its window: the list entries, and the move of a drawing to
// the chosen layer, including an abort with Escape, which must leave the exchange file as the
// host wrote it.
#include <gtest/gtest.h>

#include <string>

#include "MoveJob.h"
#include "lumo/Platform.h"
#include "platform/Seams.h"
#include "support/TempDir.h"

namespace {

// Holds the Escape key down (or not) for the replay, and lets go at the end of the test.
class EscapeKey {
  public:
    explicit EscapeKey(bool held) {
        platform::testing::SetEscKeyQuery([held] { return held; });
    }
    ~EscapeKey() { platform::testing::SetEscKeyQuery({}); }
};

TEST(MoveLayerListEntry, ShowsTheNumberInHexadecimalBeforeTheName) {
    EXPECT_EQ(ListEntry(0, u""), u"[0] ");
    EXPECT_EQ(ListEntry(10, u"Walls"), u"[A] Walls");
    EXPECT_EQ(ListEntry(15, u"壁 下地"), u"[F] 壁 下地");
}

TEST(MoveLayerExchangeFile, IsBesideTheExecutable) {
    EXPECT_EQ(ExchangeFileBeside(u"C:\\Tools\\movelayer.exe"), u"C:\\Tools\\JWC_TEMP.TXT");
    EXPECT_EQ(ExchangeFileBeside(u"/opt/tools/movelayer"), u"/opt/tools/JWC_TEMP.TXT");
}

// The drawings are UTF-8 with byte-order mark, so that the answer is too, whatever the code page.
constexpr char kBom[] = "\xEF\xBB\xBF";

struct MoveCase {
    const char* what;
    std::string drawing;  // after the byte-order mark
    bool escapeHeld;
    MoveResult result;
    std::string answer;  // after the byte-order mark; empty: the file is left as it was
};

TEST(MoveLayerMove, WritesTheDrawingOnTheChosenLayerOrLeavesItWhenAborted) {
    const std::string entities = "lg1\r\nly2\r\nlc3\r\n0 0 10 0\r\nci 5 5 2\r\nBL 1 1 door\r\n";
    const MoveCase cases[] = {
        {"entities moved to group 3, layer A, then the host's layer selected again", entities,
         false, MoveResult::Written,
         "lg3\r\nlyA\r\nlc3\r\nlt1\r\n0 0 10 0\r\nci 5 5 2\r\nlg1\r\nly2\r\n"},
        {"Escape held: the replay discards its lines and the file stays", entities, true,
         MoveResult::Aborted, ""},
        {"nothing the replay writes: Escape held still aborts", "lg1\r\nly2\r\nBL 1 1 door\r\n",
         true, MoveResult::Aborted, ""},
        {"nothing the replay writes", "lg1\r\nly2\r\nBL 1 1 door\r\n", false, MoveResult::Written,
         "lg1\r\nly2\r\n"},
        {"an empty drawing", "", false, MoveResult::Written, "lg0\r\nly0\r\n"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string drawing = kBom + c.drawing;
        const std::u16string file = dir.write("JWC_TEMP.TXT", drawing);
        TJGdata jg;
        jg.OpenTempFile(file);
        const EscapeKey escape(c.escapeHeld);

        EXPECT_EQ(MoveAllToLayer(jg, 3, 10, file), c.result);
        EXPECT_EQ(dir.read("JWC_TEMP.TXT"), c.answer.empty() ? drawing : kBom + c.answer);
    }
}

}  // namespace
