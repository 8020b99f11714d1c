// TJGdata: the host's exchange format in one class. It reads the exchange file the host writes
// (settings, layer tables, entities), offers a command for every line the host accepts, keeps
// entities in memory and replays them as commands.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The attributes every entity carries.
struct TEntAttr {
    int IPNo = 0;  // index point the entity refers to, 0 for none
    int LGrp = 0;  // layer group, 0 to 15
    int Lay = 0;   // layer within the group, 0 to 15
    int Col = 0;   // pen colour; text colour for texts, point colour for points
    int Ltp = 0;   // line type
    int Wid = 0;   // line width
    int Attr = 0;  // attribute bits 1, 2, 4, 8, 16 ("z1" to "z5")
};

// One entry of the order list: the kind code and the 0-based index into that kind's array.
struct TEntNo {
    int yn = 0;
    int no = 0;
};

// One index point; sta: 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch".
struct TIndPoint {
    bool flg = false;
    double x = 0.0;
    double y = 0.0;
    int sta = 0;
};

struct TEntLine {
    TEntAttr att;
    int CrvNo = 0;  // polyline run, 0 for none
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TEntCircle {
    TEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
};

struct TEntArc {
    TEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;
    double sa = 0.0, ea = 0.0;  // start and end angle
    double he = 0.0;            // flattening ratio
    double ka = 0.0;            // tilt angle
};

struct TEntText {
    TEntAttr att;
    int no = 0;  // text kind: 0 "ch", 1 "cv", 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8
                 // "cz", 9 "c2"
    int cc = 0;  // the "cc" value in effect
    int cn = 0;  // text style, 1 to 10 predefined, 0 free
    double mw = 0.0, mh = 0.0, md = 0.0;  // character width, height, spacing
    double x1 = 0.0, y1 = 0.0;            // start point
    double x2 = 0.0, y2 = 0.0;            // direction vector
    std::u16string fo;                    // font name
    std::u16string st;                    // the text
};

struct TEntPnt {
    TEntAttr att;
    double px = 0.0, py = 0.0;
};

struct TEntMark {
    TEntAttr att;
    double px = 0.0, py = 0.0;
    double bai = 0.0;  // scale
    double ang = 0.0;  // angle
    int cod = 0;       // mark code
};

struct TEntDim {
    TEntAttr att;
    TEntLine lin;  // the dimension line
    TEntText txt;  // the dimension text
};

struct TEntBlk {
    TEntAttr att;
    double px = 0.0, py = 0.0;
    std::u16string nam;
};

struct TEntSld2 {
    TEntAttr att;
    int Color = 0;  // RGB value
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TEntSld3 {
    TEntAttr att;
    int Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0;
};

struct TEntSld4 {
    TEntAttr att;
    int Color = 0;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, x3 = 0.0, y3 = 0.0, x4 = 0.0, y4 = 0.0;
};

struct TEntSldC {
    TEntAttr att;
    int Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0;
    double he = 0.0, ka = 0.0;
    double sa = 0.0, da = 0.0;
    int fl = 0;  // form code
};

struct TEntSldD {
    TEntAttr att;
    int Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0;
    double he = 0.0, ka = 0.0;
    double sa = 0.0, da = 0.0;
    double ri = 0.0;  // inner radius
};

struct TPLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

struct TMojisyu {
    double MjsW = 0.0, MjsH = 0.0, MjsD = 0.0;
    int MjsC = 0;
};

class TokenTable;
namespace platform {
class ByteDecoder;
}

class TJGdata {
  public:
    TJGdata();   // Create: runs DataInit
    ~TJGdata();  // Destroy: runs DataFree
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    void DataInit();
    void DataFree();
    void CopyEntAttr(TEntAttr& a1, const TEntAttr& a2);

    // Reader.
    bool OpenTempFile(const std::u16string& fn);

    // Command buffer, layer selection and writer.
    void SendMem(std::u16string s);  // by value: a built line moves into the buffer
    void S_Comment(const std::u16string& s);
    void StopExchange();
    void S_Init();
    void S_LGrp(int lgrp);
    void S_Lay(int lay);
    bool SaveTempFile(const std::u16string& fn);

    // Attribute commands.
    void S_Col(int col, int mode);
    void S_Ltp(int ltp, int mode);
    void S_Wid(int wid);
    void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    void S_Mbs(int mbs);
    void S_Font(const std::u16string& fnt);
    void S_PCol(int col, int mode);
    void S_SCol(int col);
    void S_SColRGB(int r, int g, int b);
    void S_Attr(int att);
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    void S_Attr(int at1, int at2, int at3, int at4, int at5);
    void S_Area();

    // Entity commands.
    void S_Line(double x1, double y1, double x2, double y2);
    void S_PLineStart();
    void S_PLineEnd();
    void S_PLineSet(double px1, double py1, double px2, double py2);
    void S_PLine();
    void S_PLineReset();
    void S_Ten(double x, double y);
    void S_Mark(double x, double y, double bai, double ang, int cod);
    void S_Circle(double x, double y, double r);
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    void S_Text(int no, double x1, double y1, double x2, double y2, const std::u16string& m);
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);
    void S_Solid2(double x1, double y1, double x2, double y2);
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // Entity store: attribute setters.
    void A_LGrp(int lgrp);
    void A_Lay(int lay);
    void A_Col(int col, int mode);
    void A_Ltp(int ltp, int mode);
    void A_Wid(int wid);
    void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    void A_Mbs(int mbs);
    void A_Font(const std::u16string& fnt);
    void A_PCol(int col, int mode);
    void A_SCol(int col);
    void A_SColRGB(int r, int g, int b);
    void A_Attr(int att);

    // Entity store: adders.
    void A_Line(double ax1, double ay1, double ax2, double ay2);
    void A_Ten(double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int acod);
    void A_Circle(double ax, double ay, double ar);
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int acod);
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);

    // Replay.
    void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    void S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    // Replays, in order, only the order entries keep accepts, exactly as S_EntAll replays them:
    // "bz" first when Zusun is set, each accepted entry with the overrides a1 to a8, Escape asked
    // at every hundredth order position (accepted or not), and the host's current layer group
    // and layer selected again at the end; an abort empties the whole buffer. Appends to the
    // command buffer. keep is asked once for every entry of the order list (EntNo[0] to
    // EntNo[EntN - 1]), block inserts and entries that point outside their array included, with
    // a copy of the entry; an accepted entry of kind 8, of an unknown kind or with an index
    // outside its array's count is skipped, as S_EntAll skips it. keep may change the drawing
    // (counts, arrays, the order list): the replay reads each entry only when it comes to it and
    // ends at the order list's end as it then stands. An empty keep accepts every entry.
    void S_EntAllIf(const std::function<bool(const TEntNo&)>& keep, int a1, int a2, int a3, int a4,
                    int a5, int a6, int a7, int a8);
    // True when the last S_EntAll, S_EntAllp or S_EntAllIf stopped because Escape was held (the
    // command buffer then holds at most the final layer-group and layer lines); false after one
    // that ran to its end, and before any replay since construction or DataInit.
    bool LastReplayAborted() const;
    // The attributes of the record an order entry names: kind code e.yn (1 to 15, block inserts
    // included; for a dimension its own attributes) and 0-based index e.no below that kind's
    // count and array length. nullptr for an unknown kind or an index out of range. The pointer
    // is valid until the kind's array grows or is released.
    const TEntAttr* EntAttr(const TEntNo& e) const;

    // The encoding of the exchange file.
    // The code page of an exchange file without a byte-order mark, for OpenTempFile and
    // SaveTempFile alike (set it before reading): 932 (Shift-JIS), 65001 (UTF-8, written with a
    // byte-order mark), 1252, 20127 (ASCII), or any other the system converts (Windows: its code
    // pages; elsewhere: those iconv knows as "CP" and the number, "ISO-8859-n" for 28590 + n).
    // 0, the default: the system's ANSI code page. A file with a byte-order mark is read by its
    // mark whatever this says, and answered in UTF-8 when the mark was UTF-8's. A code page the
    // system does not know reads no file without a mark (OpenTempFile answers false, every field
    // keeps its start value) and writes no answer in it (SaveTempFile answers false and leaves
    // the file alone), so that no text is lost to a wrong number.
    int FileCodePage = 0;
    // How many characters the last OpenTempFile or SaveTempFile replaced because they could not
    // be converted, 0 to 2147483647; 0 before either, and after either answered false.
    // OpenTempFile: each U+FFFD put in place of bytes that are no character of the file's
    // encoding, in the names, fonts and texts it read and the first word of each line; bytes it
    // passes over unread, as those of a number, count only where the file is decoded whole
    // (UTF-16, and code pages with characters of three bytes or more). SaveTempFile: each
    // character the file's encoding cannot hold ("?" or a look-alike was written instead), and
    // each lone surrogate (U+FFFD in UTF-8). What is written does not depend on it.
    int ReplacedChars() const;

    // Drawing settings.
    bool MojiCode = false;
    double Jikukaku = 0.0;
    std::u16string ZumenFile;
    double LGrpScale[16] = {};
    double ZumenXsize = 1189.0;
    double ZumenYsize = 841.0;
    TMojisyu Mojisyu[11] = {};  // styles 1 to 10; element 0 is unused
    int RGB[356] = {};
    bool Zusun = false;
    double AreaX1 = 0.0, AreaY1 = 0.0, AreaX2 = 0.0, AreaY2 = 0.0;

    // The host's current settings: the first value of each kind the exchange file declares.
    int CurLGrp = 0;
    int CurLay = 0;
    int CurCol = 1;
    int CurLtp = 1;
    int CurWid = 0;
    int CurMjs = 1;
    double CurMjsW = 2.0, CurMjsH = 2.0, CurMjsD = 0.0;
    int CurMjsC = 1;
    std::u16string CurFont;

    // Index points, the width flag and the layer tables.
    std::vector<TIndPoint> IPoints;
    int IPointN = 0;
    bool WidF = false;
    std::vector<int> LGrpStat;
    std::vector<std::u16string> LGrpName;
    std::vector<int> LayStat;  // index group * 16 + layer
    std::vector<std::u16string> LayName;

    // Entity store: the order list, then one array and count per kind.
    int EntN = 0;
    std::vector<TEntNo> EntNo;
    int EntLineN = 0;
    std::vector<TEntLine> EntLine;
    TEntLine EntSunLine;  // the dimension line held in dimension mode
    int EntCircN = 0;
    std::vector<TEntCircle> EntCirc;
    int EntArcN = 0;
    std::vector<TEntArc> EntArc;
    int EntTextN = 0;
    std::vector<TEntText> EntText;
    int EntPntN = 0;
    std::vector<TEntPnt> EntPnt;
    int EntMarkN = 0;
    std::vector<TEntMark> EntMark;
    int EntDimN = 0;
    std::vector<TEntDim> EntDim;
    int EntBlkN = 0;
    std::vector<TEntBlk> EntBlk;
    int EntSld2N = 0;
    std::vector<TEntSld2> EntSld2;
    int EntSld3N = 0;
    std::vector<TEntSld3> EntSld3;
    int EntSld4N = 0;
    std::vector<TEntSld4> EntSld4;
    int EntSldCN = 0;
    std::vector<TEntSldC> EntSldC;
    int EntSldEN = 0;
    std::vector<TEntSldC> EntSldE;
    int EntSldON = 0;
    std::vector<TEntSldD> EntSldO;
    int EntSldGN = 0;
    std::vector<TEntSldD> EntSldG;

    // Buffers and colour values.
    int t_MemN = 0;
    std::vector<std::u16string> t_Mem;
    int t_PLineN = 0;
    std::vector<TPLine> t_PLine;
    int aCol = 0;
    int aSCol = 0;

  private:
    friend struct TJGdataTestAccess;
    friend struct EntityKinds;  // the table of kinds names each kind's writer (EntityKinds.h)

    // Attribute state: while reading, what the lines so far declared; while writing, what was
    // last written. A raised force flag means "no value read yet" / "write the next one anyway".
    bool w_FlgLGrp = true;
    bool w_FlgLay = true;
    bool w_FlgCol = true;
    bool w_FlgLtp = true;
    bool w_FlgWid = true;
    bool w_FlgMjs = true;
    bool w_FlgMbs = true;
    bool w_FlgFont = true;
    bool w_FlgPCol = true;
    bool w_FlgSCol = true;
    int w_IPNo = 0;
    int w_LGrp = 0;
    int w_Lay = 0;
    int w_Col = 1;
    int w_Ltp = 1;
    int w_Wid = 0;
    int w_Mjs = 1;
    double w_MjsW = 2.0;
    double w_MjsH = 2.0;
    double w_MjsD = 0.0;
    int w_MjsC = 1;
    int w_Mbs = 0;
    std::u16string w_Font;
    int w_Attr = 0;
    int w_CrvNo = 0;
    bool w_CrvFl = false;
    bool w_DimFl = false;
    int w_PtCol = 1;
    int w_SlCol = 0;

    // The reader's token table, reused from line to line.
    std::unique_ptr<TokenTable> tokens_;
    // What ReplacedChars answers, before it is capped.
    std::size_t replacedChars_ = 0;

    void AddEntNo(int kind, int index);
    void GetEntAttr(TEntAttr& att);
    int ConvCol(int col);
    int ConvLtp(int ltp);
    int ColRGB(int col);
    // The text style a command or setter names: mode 1 converts the colour; a style outside 0 to
    // 10 is the host's current one, with the current free style's values when that is style 0.
    void NormaliseMjs(int& mjs, double& mw, double& mh, double& md, int& col, int mode);

    // Appends an entity of the kind (a row of EntityKinds): its order entry, a new element of its
    // array grown by the growth rule, and the attribute state captured into the element's att
    // (AddEntity.h).
    template <class Kind>
    typename Kind::Record& AddEntity();

    // Reader: one line, then the rows that take it (Reader.cpp: settings, layers, attributes,
    // modes, index points; ReaderEntities.cpp: entity lines).
    void ReadTempLine(std::u16string_view line);
    // The same for a line in the bytes of an encoding that decoder decodes piecewise.
    void ReadTempLine(std::string_view line, const platform::ByteDecoder& decoder);
    void ReadTokens(const TokenTable& t);
    bool ReadSettingLine(const TokenTable& t);
    bool ReadLayerLine(const TokenTable& t);
    bool ReadTextAttrLine(const TokenTable& t);
    void ReadTextStyle(const TokenTable& t);
    bool ReadAttrOrModeLine(std::u16string_view t0);
    bool ReadIndexPointLine(const TokenTable& t);
    void ReadEntityLine(const TokenTable& t);
    bool ReadKeywordEntity(const TokenTable& t);
    bool ReadCircleOrText(const TokenTable& t);
    void FillText(TEntText& e, const TokenTable& t, int no);
    void ReadDim(const TokenTable& t);
    bool ReadPoint(const TokenTable& t);
    bool ReadBlock(const TokenTable& t);
    bool ReadSolid(const TokenTable& t);
    void StoreSolid(const double* xy, int corners);
    void ReadPlainLine(const TokenTable& t);

    // The overrides of a replay, S_EntAll's arguments a1 to a8: layer group and layer (0 to 15
    // replace), pen or point colour, line type, width, text colour, "cc" value (-1 keeps), and
    // the RGB value of a solid whose colour a3 is 10.
    struct ReplayArgs {
        int a1, a2, a3, a4, a5, a6, a7, a8;
    };
    using EntryFilter = std::function<bool(const TEntNo&)>;
    struct RunLine {
        int run;  // CrvNo of the line
        int pos;  // its order position
    };

    // Per-kind writers of the replay; each takes the index of the record and the overrides, of
    // which it uses those that apply to its kind.
    void S_EntLine(int i, const ReplayArgs& a);
    void S_EntLinep(int i, int p, int& c, const ReplayArgs& a);
    void S_EntCirc(int i, const ReplayArgs& a);
    void S_EntArc(int i, const ReplayArgs& a);
    void S_EntText(int i, const ReplayArgs& a);
    void S_EntPnt(int i, const ReplayArgs& a);
    void S_EntMark(int i, const ReplayArgs& a);
    void S_EntDim(int i, const ReplayArgs& a);
    void S_EntSld2(int i, const ReplayArgs& a);
    void S_EntSld3(int i, const ReplayArgs& a);
    void S_EntSld4(int i, const ReplayArgs& a);
    void S_EntSldC(int i, const ReplayArgs& a);
    void S_EntSldE(int i, const ReplayArgs& a);
    void S_EntSldO(int i, const ReplayArgs& a);
    void S_EntSldG(int i, const ReplayArgs& a);

    // The replay's passes (Replay.cpp). The main pass writes the entries keep accepts (all when
    // keep is null).
    bool S_EntMainPass(const ReplayArgs& a, const EntryFilter* keep, std::vector<RunLine>* runs);
    bool S_EntRunPass(std::vector<RunLine>& runs, const ReplayArgs& a);
    void S_EntEntry(const TEntNo& e, const ReplayArgs& a);
    // The final layer selection; an abort first empties the buffer.
    void S_EntFinish(bool aborted);
    bool replayAborted_ = false;  // LastReplayAborted

    // The "cc" value, style, size, colour and font a new text takes from the state, for the store
    // and the reader alike (Store.cpp).
    void TakeTextStyle(TEntText& t);
};
