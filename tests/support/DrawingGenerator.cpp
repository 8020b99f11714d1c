#include "support/DrawingGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string_view>

#include "lumo/MyFunc.h"

namespace drawing_generator {
namespace {

using std::u16string_view;

constexpr u16string_view kGroupNames[16] = {
    u"基本図",   u"平面図", u"立面図", u"断面 詳細", u"矩計図", u"設備図", u"電気設備",  u"給排水",
    u"空調換気", u"構造",   u"外構",   u"仮設",      u"",       u"注記",   u"寸法 記入", u"参考図",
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

// Of the characters a round trip's texts and fonts are made of, these may stand first: the text
// is then not blank.
constexpr u16string_view kWordChars = u"A壁テb1 \u3000のｍー\"=#";
constexpr int kWordStarts = 3;

// The kinds of entity, in the order of the rolls that choose them.
enum Kind { kPlainLine, kRun, kText, kCircle, kArc, kPoint, kSolid, kCircularSolid, kDim, kBlock };
constexpr int kKinds = kBlock + 1;

class DrawingWriter {
  public:
    explicit DrawingWriter(const DrawingOptions& options)
        : rng_(options.seed), textHeavy_(options.textHeavy), roundTrip_(options.roundTrip) {}

    std::u16string Write(int entities) {
        if (roundTrip_) {
            widths_ = Chance(0.5);
            if (Chance(0.5)) Line(u"bz");
        }
        if (!roundTrip_ || Chance(0.5)) Header();
        LayerTables();
        CurrentSettings();
        for (int written = 0; written < entities;)
            written += Entity(entities - written);
        return std::move(out_);
    }

  private:
    std::mt19937 rng_;
    bool textHeavy_;
    bool roundTrip_;
    bool widths_ = true;  // the drawing has line widths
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
        out_ += static_cast<char16_t>(digit < 10 ? u'0' + digit : u'A' + digit - 10);
    }
    // A name or text: after a quotation mark when it has blanks, so that it stays whole.
    void Words(u16string_view text) {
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
    // A quarter from -1000 to 1000: exact in 15 significant digits.
    double Quarter() { return (Pick(8001) - 4000) / 4.0; }
    // Half the coordinates lie on a 0.5 grid; the others carry all 15 digits, as values do
    // after rotations and scaling. Quarters for a round trip.
    double Coordinate() {
        if (roundTrip_) return Quarter();
        const double v = Uniform(-2000.0, 60000.0);
        return Chance(0.5) ? std::round(v * 2) / 2 : v;
    }
    // Never 0: no geometry becomes degenerate.
    double Length() {
        if (roundTrip_) return 1 + Pick(50);
        return Chance(0.5) ? 5.0 * (1 + Pick(2000)) : Uniform(1.0, 10000.0);
    }
    double Angle() { return roundTrip_ ? Quarter() : Uniform(0, 360); }
    // A text or font for a round trip: not blank, with blanks, quotation marks and Japanese.
    std::u16string RandomWords(int maxLength) {
        std::u16string text(1, kWordChars[static_cast<std::size_t>(Pick(kWordStarts))]);
        const int more = Pick(maxLength + 1);
        for (int i = 0; i < more; ++i) {
            const auto at = static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1));
            text.insert(
                at, 1,
                kWordChars[static_cast<std::size_t>(Pick(static_cast<int>(kWordChars.size())))]);
        }
        return text;
    }
    template <std::size_t N>
    u16string_view OneOf(const u16string_view (&items)[N]) {
        return items[static_cast<std::size_t>(Pick(static_cast<int>(N)))];
    }

    // --- Header and layer tables ---------------------------------------------------------
    void Header() {
        Line(u"file=D:\\図面\\集合住宅 1階平面図");
        Line(u"hk 0");
        Begin(u"hs");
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
        Int(number == 0 ? 2 : 1);
        End();
        Begin(keyword);
        out_ += u'n';
        Words(name);
        End();
    }

    void LayerTables() {
        for (int g = 0; g < 16; ++g) {
            NamedLayer(u"lg", g, GroupName(g));
            for (int l = 0; l < 16; ++l)
                NamedLayer(u"ly", l, LayerName(g, l));
        }
    }

    void CurrentSettings() {
        for (const u16string_view line : {u"lg0", u"ly0", u"lc1", u"lt1", u"lw0", u"cn3", u"cc0"}) {
            if (widths_ || line != u"lw0") Line(line);
        }
        Line(kFont);
    }

    // --- Attribute lines between the entities --------------------------------------------
    void PenLines() {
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
            MyAppendInt(out_, 1 + Pick(10));
            End();
        } else if (Chance(0.05)) {
            Line(u"cn0 3.5 3.5 0.5 2");
        }
        if (Chance(0.05)) Line(u"cc" + MyIntToStr(Pick(9)));
        if (Chance(0.02)) Line(kFont);
    }

    void Mark() {
        Begin(u"z");
        MyAppendInt(out_, 1 + Pick(5));
        End();
    }

    // For a round trip: any one attribute line. Without `widths` a line type stands for a width.
    void AttributeLine(bool widths) {
        switch (Pick(12)) {
            case 0:
                Hex(u"lg", Pick(16));
                return End();
            case 1:
                Hex(u"ly", Pick(16));
                return End();
            case 2:
                return Line(u"lc" + MyIntToStr(1 + Pick(9)));
            case 3:
                Begin(u"lc10");
                Int(Pick(0x1000000));
                return End();
            case 4:
                return Line(u"lt" + MyIntToStr(1 + Pick(9)));
            case 5:
                return Line(widths ? u"lw" + MyIntToStr(Pick(30001)) : u"lt1");
            case 6:
                return Line(u"cn" + MyIntToStr(1 + Pick(10)));
            case 7:
                Begin(u"cn0");
                Int(1 + Pick(9));
                Int(1 + Pick(9));
                Num(Quarter());
                Int(1 + Pick(9));
                return End();
            case 8:
                return Line(u"cc" + MyIntToStr(Pick(9)));
            case 9:
                return Line(u"pn" + MyIntToStr(1 + Pick(9)));
            case 10:
                return Line(u"cn\"$<" + RandomWords(6) + u">");
            default:
                return Mark();
        }
    }

    // --- Entities ------------------------------------------------------------------------
    // Writes one entity, or one polyline run of at most `room` lines; answers how many.
    int Entity(int room) {
        switch (roundTrip_ ? AnyKind() : TypicalKind()) {
            case kPlainLine:
                return PlainLine();
            case kRun:
                return PolylineRun(room);
            case kText:
                return Text();
            case kCircle:
                return Circle();
            case kArc:
                return Arc();
            case kPoint:
                return Point();
            case kSolid:
                return Solid();
            case kCircularSolid:
                return CircularSolid();
            case kDim:
                return Dimension();
            default:
                return Block();
        }
    }

    // The pen lines, then a kind of the typical mix (or of the text-heavy one).
    Kind TypicalKind() {
        // Upper ends of the rolls (of 1000) that choose each kind, in the order of the kinds.
        static constexpr int kTypical[] = {560, 585, 675, 720, 755, 785, 815, 820, 840};
        static constexpr int kTextHeavy[] = {500, 520, 720, 765, 800, 830, 860, 865, 885};
        const int* const upTo = textHeavy_ ? kTextHeavy : kTypical;
        PenLines();
        const int roll = Pick(1000);
        int kind = 0;
        while (kind < kBlock && roll >= upTo[kind])
            ++kind;
        return static_cast<Kind>(kind);
    }

    // Any attribute line or none, then any kind alike.
    Kind AnyKind() {
        if (Chance(0.5)) AttributeLine(widths_);
        return static_cast<Kind>(Pick(kKinds));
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

    // For a round trip: a run of up to 5 lines, marks among them, its end "#" or none.
    int PolylineRun(int room) {
        const int lines = std::min(room, roundTrip_ ? Pick(6) : 2 + Pick(11));
        Line(u"pl");
        double x = Coordinate(), y = Coordinate();
        for (int k = 0; k < lines; ++k) {
            if (roundTrip_ && Chance(0.25)) Mark();
            const double nx = roundTrip_ ? x + Length() : x + Uniform(-3000, 3000);
            const double ny = roundTrip_ ? Coordinate() : y + Uniform(-3000, 3000);
            MyAppendFloat(out_, x);
            Num(y);
            Num(nx);
            Num(ny);
            End();
            x = nx;
            y = ny;
        }
        if (!roundTrip_ || Chance(0.5)) Line(u"#");
        return lines;
    }

    void Direction() {
        if (Chance(0.8)) {
            out_ += u" 1 0";
        } else if (roundTrip_) {
            out_ += u" 0.5 -0.25";
        } else {
            const double a = Uniform(0, 2 * std::numbers::pi);
            Num(std::cos(a));
            Num(std::sin(a));
        }
    }

    int Text() {
        TextStyleLines();
        Begin(Chance(0.85) ? kTextKeywords[0] : OneOf(kTextKeywords));
        Num(Coordinate());
        Num(Coordinate());
        Direction();
        out_ += u' ';
        if (roundTrip_) {
            out_ += u'"';
            out_ += RandomWords(12);
        } else if (textHeavy_ || Chance(0.7)) {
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
        Begin(u"ci");
        Num(Coordinate());
        Num(Coordinate());
        Num(Length());
        Num(Angle());
        Num(Angle());
        Num(Chance(0.8) ? 1 : 0.5);
        Num(roundTrip_ ? Angle() : 0);
        End();
        return 1;
    }

    // A marked point: scale 1, angle 0 and codes 1 to 20; for a round trip scale 2, any angle
    // and codes -7 to 11.
    int Point() {
        if (Chance(0.2)) Line(u"pn" + MyIntToStr(1 + Pick(9)));
        Begin(u"pt");
        Num(Coordinate());
        Num(Coordinate());
        if (Chance(roundTrip_ ? 0.5 : 0.15)) {
            if (roundTrip_) {
                out_ += u" 2";
                Num(Angle());
                Int(Pick(19) - 7);
            } else {
                out_ += u" 1 0";
                Int(1 + Pick(20));
            }
        }
        End();
        return 1;
    }

    // Three or four corners of a rectangle; two to four for a round trip.
    int Solid() {
        if (Chance(0.3)) {
            Begin(u"lc10");
            Int(Pick(0x1000000));
            End();
        }
        const double x = Coordinate(), y = Coordinate(), w = Length(), h = Length();
        const int corners = roundTrip_ ? 2 + Pick(3) : Chance(0.8) ? 4 : 3;
        const double xs[] = {x, x + w, x + w, x}, ys[] = {y, y, y + h, y + h};
        Begin(u"sl");
        for (int k = 0; k < corners; ++k) {
            Num(xs[k]);
            Num(ys[k]);
        }
        End();
        return 1;
    }

    // A full disc "sc" or ring "so"; for a round trip also "se" and "sg", with any angles.
    int CircularSolid() {
        static constexpr u16string_view kRoundTripKinds[] = {u"sc", u"se", u"so", u"sg"};
        const u16string_view kind = roundTrip_    ? OneOf(kRoundTripKinds)
                                    : Chance(0.5) ? u"so"
                                                  : u"sc";
        const bool ring = kind == u"so" || kind == u"sg";
        const double r = Length();
        Begin(kind);
        Num(Coordinate());
        Num(Coordinate());
        Num(r);
        if (roundTrip_) {
            Int(kind == u"se" ? -1 : 1);
            Num(Angle());
            Num(Angle());
            Num(Angle());
        } else {
            out_ += u" 1 0 0 360";
        }
        if (ring) {
            Num(r / 2);
        } else {
            Int(roundTrip_ && kind == u"sc" ? (Chance(0.5) ? -1 : 5) : 100);
        }
        End();
        return 1;
    }

    // For a round trip the dimension may hold an attribute line (no width: the dimension's pen
    // is its line part's) and a mark, and its text is any text.
    int Dimension() {
        const double x = Coordinate(), y = Coordinate(), length = 5.0 * (1 + Pick(2000));
        Line(u"msg");
        if (roundTrip_ && Chance(0.5)) AttributeLine(false);
        MyAppendFloat(out_, x);
        Num(y);
        Num(x + length);
        Num(y);
        End();
        if (roundTrip_ && Chance(0.5)) Mark();
        Begin(u"cs");
        Num(x + length / 2);
        Num(y + 100);
        if (roundTrip_) {
            Direction();
            out_ += u" \"";
            out_ += RandomWords(8);
        } else {
            out_ += u" 1 0 ";
            MyAppendFloat(out_, length);
        }
        End();
        return 1;
    }

    int Block() {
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

std::u16string GenerateDrawing(const DrawingOptions& options) {
    return DrawingWriter(options).Write(options.entities);
}

std::u16string GroupName(int group) {
    return std::u16string(kGroupNames[group]);
}

// The group's digit before the layer's name; every seventh layer counted over all groups is
// left without a name.
std::u16string LayerName(int group, int layer) {
    if ((group * 16 + layer) % 7 == 0) return {};
    std::u16string name(1, u"0123456789ABCDEF"[group]);
    name += u'-';
    name += kLayerNames[layer];
    return name;
}

}  // namespace drawing_generator
