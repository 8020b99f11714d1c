/*
 * Produces a synthetic drawing as text for benchmarks: a fixed header, 16 layer groups of 16 named
 * layers, the current settings, then random entity lines until the requested count is reached. All
 * randomness comes from one mt19937 seeded by the caller, so the same seed and flag give the same
 * text with the same standard library. textHeavy shifts the entity mix toward texts and quotes
 * every text. Each entity writer appends whole CRLF-ended lines to out_ and answers how many
 * entities it counted.
 */
#include "DrawingGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string_view>

#include "lumo/MyFunc.h"

namespace bench {
namespace {

using std::u16string_view;

// Two of these names contain a blank, so Words writes them after a quotation mark.
constexpr u16string_view kGroupNames[16] = {
    u"基本図",   u"平面図", u"立面図", u"断面 詳細", u"矩計図", u"設備図", u"電気設備",  u"給排水",
    u"空調換気", u"構造",   u"外構",   u"仮設",      u"家具",   u"注記",   u"寸法 記入", u"参考図",
};

constexpr u16string_view kLayerNames[16] = {
    u"通り芯", u"躯体",   u"壁",     u"柱",        u"建具", u"家具", u"寸法線",     u"文字",
    u"ハッチ", u"補助線", u"仕上げ", u"設備 機器", u"配管", u"照明", u"コンセント", u"その他",
};

// Texts as they appear on plans; those with blanks are written after a quotation mark.
constexpr u16string_view kTexts[] = {
    u"壁の仕上げ 2",
    u"寝室",
    u"台所 床：フローリング",
    u"浴室",
    u"玄関ホール",
    u"洋室（６畳）",
    u"天井高 CH=2400",
    u"収納",
    u"廊下 巾木 H=60",
    u"階段 13段",
    u"ＵＰ",
    u"吹抜け",
    u"外壁 窯業系サイディング ｔ16",
    u"基礎 立上り",
    u"換気扇",
    u"分電盤",
};

constexpr u16string_view kBlockNames[] = {u"片開き扉", u"引違い窓", u"便器", u"洗面台",
                                          u"冷蔵庫",   u"テーブル", u"椅子"};

// The ten text keywords; "ch" is by far the most frequent.
constexpr u16string_view kTextKeywords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                            u"cp", u"ct", u"ck", u"cz", u"c2"};

constexpr u16string_view kFont = u"cn\"$ＭＳ ゴシック";

class DrawingWriter {
  public:
    DrawingWriter(std::uint32_t seed, bool textHeavy) : rng_(seed), textHeavy_(textHeavy) {}

    std::u16string Write(int entities) {
        Header();
        LayerTables();
        CurrentSettings();
        for (int written = 0; written < entities;)
            written += Entity(entities - written);
        // Moves the text out of out_, so one writer serves one Write.
        return std::move(out_);
    }

  private:
    std::mt19937 rng_;
    bool textHeavy_;
    std::u16string out_;

    // --- Line building -------------------------------------------------------------------
    void Begin(u16string_view keyword) { out_ += keyword; }
    void Num(double v) {
        out_ += u' ';
        MyAppendFloat(out_, v);
    }
    void Int(int v) {
        out_ += u' ';
        MyAppendInt(out_, v);
    }
    void Hex(u16string_view keyword, int digit) {
        out_ += keyword;
        // Appends one hexadecimal digit: 11 gives "B", so group 11 is written as "lgB".
        out_ += static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10);
    }
    // A name or text: after a quotation mark when it has blanks, so that it stays whole.
    void Words(u16string_view text) {
        // Only the opening mark is written; the name then runs to the end of its line.
        if (text.find(u' ') != u16string_view::npos) out_ += u'"';
        out_ += text;
    }
    void End() { out_ += u"\r\n"; }
    void Line(u16string_view text) {
        out_ += text;
        End();
    }

    // --- Random choices ------------------------------------------------------------------
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    double Uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    // Half the coordinates lie on a 0.5 grid; the others carry all 15 digits, as values do
    // after rotations and scaling.
    double Coordinate() {
        const double v = Uniform(-2000.0, 60000.0);
        // Example: 123.37 doubles to 246.74, rounds to 247 and halves to 123.5.
        return Chance(0.5) ? std::round(v * 2) / 2 : v;
    }
    // Half the lengths are multiples of 5 from 5 to 10000; the rest are any value from 1 to 10000.
    double Length() { return Chance(0.5) ? 5.0 * (1 + Pick(2000)) : Uniform(1.0, 10000.0); }
    template <std::size_t N>
    u16string_view OneOf(const u16string_view (&items)[N]) {
        return items[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
    }

    // --- Header and layer tables ---------------------------------------------------------
    void Header() {
        Line(u"file=D:\\図面\\集合住宅 1階平面図");
        Line(u"hk 0");
        Begin(u"hs");
        // The first four values are 100 and the other twelve are 50.
        for (int k = 0; k < 16; ++k)
            Num(k < 4 ? 100 : 50);
        End();
        Line(u"hzs 594 420");
        Line(u"hcw 1 1.5 2 2.5 3 3.5 4 5 6 8");
        Line(u"hch 1 1.5 2 2.5 3 3.5 4 5 6 8");
        Line(u"hcd 0 0 0.5 0.5 0.5 1 1 1 1.5 2");
        Line(u"hcc 1 1 2 2 3 3 4 5 6 7");
        Begin(u"hrgb");
        for (int k = 0; k < 9; ++k)
            Int(k * 0x1F1F1F);
        End();
        Line(u"hn 0 0 59400 42000");
    }

    // "lg" or "ly" with the number and its status (the first one shown, 2), then its name.
    void NamedLayer(u16string_view keyword, int number, u16string_view name) {
        Hex(keyword, number);
        // Number 0 gets 2 and the rest get 1, so layer 0 of every group is also written with 2.
        Int(number == 0 ? 2 : 1);
        End();
        Begin(keyword);
        out_ += u'n';
        Words(name);
        End();
    }

    void LayerTables() {
        // Each group's line pair comes before the pairs of its 16 layers, giving 16 + 256 name
        // pairs in all.
        for (int g = 0; g < 16; ++g) {
            NamedLayer(u"lg", g, kGroupNames[g]);
            for (int l = 0; l < 16; ++l)
                NamedLayer(u"ly", l, kLayerNames[l]);
        }
    }

    void CurrentSettings() {
        // Leaves group 0, layer 0 and the other settings current before the first entity.
        for (const u16string_view line : {u"lg0", u"ly0", u"lc1", u"lt1", u"lw0", u"cn3", u"cc0"})
            Line(line);
        Line(kFont);
    }

    // --- Attribute lines between the entities --------------------------------------------
    void PenLines() {
        // Now and then another group and layer are made current, so the entities spread over the
        // tables.
        if (Chance(0.04)) {
            Hex(u"lg", Pick(16));
            End();
            Hex(u"ly", Pick(16));
            End();
        }
        if (Chance(0.08)) Line(u"lc" + MyIntToStr(1 + Pick(9)));
        if (Chance(0.03)) Line(u"lt" + MyIntToStr(1 + Pick(9)));
        if (Chance(0.03)) Line(u"lw" + MyIntToStr(Pick(4)));
    }

    void TextStyleLines() {
        if (Chance(0.1)) {
            Begin(u"cn");
            // Writes "cn" followed directly by 1 to 10, with no blank between them.
            MyAppendInt(out_, 1 + Pick(10));
            End();
        } else if (Chance(0.05)) {
            Line(u"cn0 3.5 3.5 0.5 2");
        }
        if (Chance(0.05)) Line(u"cc" + MyIntToStr(Pick(9)));
        if (Chance(0.02)) Line(kFont);
    }

    // --- Entities ------------------------------------------------------------------------
    // Writes one entity, or one polyline run of at most `room` lines; answers how many.
    int Entity(int room) {
        // Upper ends of the rolls (of 1000) that choose each kind, in the order of the tests.
        static constexpr int kTypical[] = {560, 585, 675, 720, 755, 785, 815, 820, 840};
        static constexpr int kTextHeavy[] = {500, 520, 720, 765, 800, 830, 860, 865, 885};
        const int* const upTo = textHeavy_ ? kTextHeavy : kTypical;
        PenLines();
        // Example with kTypical: a roll of 570 is not below 560 but is below 585, so a polyline
        // run is written; any roll of 840 or more writes a block.
        const int roll = Pick(1000);
        if (roll < upTo[0]) return PlainLine();
        if (roll < upTo[1]) return PolylineRun(room);
        if (roll < upTo[2]) return Text();
        if (roll < upTo[3]) return Circle();
        if (roll < upTo[4]) return Arc();
        if (roll < upTo[5]) return Point();
        if (roll < upTo[6]) return Solid();
        if (roll < upTo[7]) return CircularSolid();
        if (roll < upTo[8]) return Dimension();
        return Block();
    }

    int PlainLine() {
        const double x = Coordinate(), y = Coordinate();
        const bool horizontal = Chance(0.5);
        MyAppendFloat(out_, x);
        Num(y);
        Num(horizontal ? x + Length() : x);
        Num(horizontal ? y : y + Length());
        End();
        return 1;
    }

    int PolylineRun(int room) {
        // A run has 2 to 12 lines, or fewer when less room is left: a room of 1 gives a single
        // line.
        const int lines = std::min(room, 2 + Pick(11));
        Line(u"pl");
        double x = Coordinate(), y = Coordinate();
        for (int k = 0; k < lines; ++k) {
            // Each line starts where the previous one ended, so the run stays connected.
            const double nx = x + Uniform(-3000, 3000), ny = y + Uniform(-3000, 3000);
            MyAppendFloat(out_, x);
            Num(y);
            Num(nx);
            Num(ny);
            End();
            x = nx;
            y = ny;
        }
        // The "#" line closes the run that "pl" opened.
        Line(u"#");
        return lines;
    }

    void Direction() {
        // Four directions in five are the plain " 1 0"; the rest are the cosine and sine of a
        // random angle.
        if (Chance(0.8)) {
            out_ += u" 1 0";
            return;
        }
        const double a = Uniform(0, 2 * std::numbers::pi);
        Num(std::cos(a));
        Num(std::sin(a));
    }

    int Text() {
        TextStyleLines();
        // "ch" is taken 85 percent of the time and can also come from the draw among all ten, so
        // it appears about 86.5 percent of the time.
        Begin(Chance(0.85) ? kTextKeywords[0] : OneOf(kTextKeywords));
        Num(Coordinate());
        Num(Coordinate());
        Direction();
        out_ += u' ';
        // Unlike Words, this writes the opening quotation mark whether or not the text has a
        // blank; an unquoted text is a number from 100 to 6000 in steps of 100.
        if (textHeavy_ || Chance(0.7)) {
            out_ += u'"';
            out_ += OneOf(kTexts);
        } else {
            MyAppendInt(out_, 100 * (1 + Pick(60)));
        }
        End();
        return 1;
    }

    int Circle() {
        Begin(u"ci");
        Num(Coordinate());
        Num(Coordinate());
        Num(Length());
        End();
        return 1;
    }

    int Arc() {
        // Uses the same keyword as Circle; four more values follow the radius.
        Begin(u"ci");
        Num(Coordinate());
        Num(Coordinate());
        Num(Length());
        Num(Uniform(0, 360));
        Num(Uniform(0, 360));
        Num(Chance(0.8) ? 1 : 0.5);
        Num(0);
        End();
        return 1;
    }

    int Point() {
        if (Chance(0.2)) Line(u"pn" + MyIntToStr(1 + Pick(9)));
        Begin(u"pt");
        Num(Coordinate());
        Num(Coordinate());
        if (Chance(0.15)) {
            Num(1);
            Num(0);
            Int(1 + Pick(20));
        }
        End();
        return 1;
    }

    int Solid() {
        // In three solids out of ten, an "lc10" line with a value from 0 to 0xFFFFFF comes first.
        if (Chance(0.3)) {
            Begin(u"lc10");
            Int(Pick(0x1000000));
            End();
        }
        const double x = Coordinate(), y = Coordinate(), w = Length(), h = Length();
        Begin(u"sl");
        Num(x);
        Num(y);
        Num(x + w);
        Num(y);
        Num(x + w);
        Num(y + h);
        // One solid in five stops after three points and leaves out the fourth.
        if (Chance(0.8)) {
            Num(x);
            Num(y + h);
        }
        End();
        return 1;
    }

    int CircularSolid() {
        const bool ring = Chance(0.5);
        const double r = Length();
        Begin(ring ? u"so" : u"sc");
        Num(Coordinate());
        Num(Coordinate());
        Num(r);
        out_ += u" 1 0 0 360";
        // With ring the line ends with half of r; otherwise it ends with 100.
        if (ring) {
            Num(r / 2);
        } else {
            Int(100);
        }
        End();
        return 1;
    }

    int Dimension() {
        // Unlike Length, this always uses a multiple of 5. The "cs" line writes that length
        // unquoted at the midpoint x, 100 above y.
        const double x = Coordinate(), y = Coordinate(), length = 5.0 * (1 + Pick(2000));
        Line(u"msg");
        MyAppendFloat(out_, x);
        Num(y);
        Num(x + length);
        Num(y);
        End();
        Begin(u"cs");
        Num(x + length / 2);
        Num(y + 100);
        out_ += u" 1 0 ";
        MyAppendFloat(out_, length);
        End();
        return 1;
    }

    int Block() {
        // No block name contains a blank, so the names are appended without Words.
        Begin(u"BL");
        Num(Coordinate());
        Num(Coordinate());
        out_ += u' ';
        out_ += OneOf(kBlockNames);
        End();
        return 1;
    }
};

}  // namespace

// A fresh writer is built for each call, so nothing carries over between calls.
std::u16string GenerateDrawing(int entities, std::uint32_t seed, bool textHeavy) {
    return DrawingWriter(seed, textHeavy).Write(entities);
}

}  // namespace bench
