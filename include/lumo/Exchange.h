// TJGdata: the host's exchange format in one class. It reads the exchange file the host writes
// (settings, layer tables, entities), offers a command for every line the host accepts, keeps
// entities in memory and replays them as commands.
//
// Names: TJGdata, its S_ and A_ calls, its fields (t_Mem, EntLine, ...), the records (TEntLine,
// TMojisyu, ...) and the My functions of MyFunc.h keep the names they have always had, in the
// global namespace: tools and tests are written against them. Everything else of the library is
// internal, in lumo::detail (platform::detail for the platform layer).
//
// Units: coordinates, radii, lengths and sizes are in the drawing's units and angles in the
// host's unit, exactly as the host writes them; the library converts neither (the drawings in
// this repository give angles in degrees). Integers are 32 bits, texts UTF-16.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lumo/CommandLines.h"

// The attributes every entity carries.
struct TEntAttr {
    int IPNo = 0;  // index point the entity refers to, 0 for none
    int LGrp = 0;  // layer group, 0 to 15
    int Lay = 0;   // layer within the group, 0 to 15
    int Col = 0;   // pen colour; text colour for texts, point colour for points; 10 with a solid:
                   // the solid's own RGB value (Color)
    int Ltp = 0;   // line type
    int Wid = 0;   // line width
    int Attr = 0;  // attribute bits 1, 2, 4, 8, 16 ("z1" to "z5")
};

// One entry of the order list: the kind code and the 0-based index into that kind's array.
struct TEntNo {
    int yn = 0;  // 1 line, 2 circle, 3 arc, 4 text, 5 point, 6 marked point, 7 dimension, 8 block
                 // insert, 9 to 11 solids of 2 to 4 corners, 12 to 15 "sc", "se", "so", "sg"
    int no = 0;  // index into the array of that kind (EntLine for 1, ..., EntSldG for 15)
};

// One index point; sta: 0 plain, 1 "-", 2 "ln", 3 "ci", 4 "ch".
struct TIndPoint {
    bool flg = false;  // true once an "hp" line gave the point
    double x = 0.0;
    double y = 0.0;
    int sta = 0;
};

struct TEntLine {
    TEntAttr att;
    int CrvNo = 0;                                  // polyline run, 0 for none (numbered from 1)
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;  // start and end point
};

struct TEntCircle {
    TEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;  // centre and radius
};

struct TEntArc {
    TEntAttr att;
    double cx = 0.0, cy = 0.0, cr = 0.0;  // centre and radius
    double sa = 0.0, ea = 0.0;            // start and end angle
    double he = 0.0;                      // flattening ratio, 1 for a circular arc
    double ka = 0.0;                      // tilt angle
};

struct TEntText {
    TEntAttr att;  // att.Col is the text colour
    int no = 0;    // text kind: 0 "ch", 1 "cv", 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8
                   // "cz", 9 "c2"
    int cc = 0;    // the "cc" value in effect, 0 to 8 (its meaning is the host's)
    int cn = 0;    // text style, 1 to 10 predefined, 0 free
    double mw = 0.0, mh = 0.0, md = 0.0;  // character width, height, spacing (also for styles 1-10)
    double x1 = 0.0, y1 = 0.0;            // start point
    double x2 = 0.0, y2 = 0.0;            // direction vector; (0, 0) is not written
    std::u16string fo;                    // font name
    std::u16string st;                    // the text
};

struct TEntPnt {
    TEntAttr att;  // att.Col is the point colour
    double px = 0.0, py = 0.0;
};

struct TEntMark {
    TEntAttr att;  // att.Col is the point colour
    double px = 0.0, py = 0.0;
    double bai = 0.0;  // scale
    double ang = 0.0;  // angle
    int cod = 0;       // mark code; outside -7 to 11 written as -3
};

struct TEntDim {
    TEntAttr att;  // layer group, layer and attribute bits of the dimension
    TEntLine lin;  // the dimension line: its pen colour, line type, width and ends
    TEntText txt;  // the dimension text: style, "cc" value, font, position (always kind 2 "cs")
};

// A block insert: read from "BL" lines only; nothing writes it back.
struct TEntBlk {
    TEntAttr att;
    double px = 0.0, py = 0.0;  // insertion point
    std::u16string nam;         // block name
};

// Solids. Color is an RGB value (red + green * 256 + blue * 65536), the solid's colour when
// att.Col is 10; any other att.Col is a pen colour number.
struct TEntSld2 {
    TEntAttr att;
    int Color = 0;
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

// Circular solids "sc" (EntSldC) and "se" (EntSldE).
struct TEntSldC {
    TEntAttr att;
    int Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0;  // centre and radius
    double he = 0.0, ka = 0.0;            // flattening ratio and tilt angle
    double sa = 0.0, da = 0.0;            // the solid's two angles, as the host writes them
    int fl = 0;  // form code: written back only when it is -1, 0, 5 or 100 ("sc"), 0 or 100 ("se")
};

// Circular solids with an inner radius, "so" (EntSldO) and "sg" (EntSldG).
struct TEntSldD {
    TEntAttr att;
    int Color = 0;
    double cx = 0.0, cy = 0.0, cr = 0.0;
    double he = 0.0, ka = 0.0;
    double sa = 0.0, da = 0.0;
    double ri = 0.0;  // inner radius, below cr
};

// A segment collected by S_PLineSet.
struct TPLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// A predefined text style: character width, height, spacing and the text colour number.
struct TMojisyu {
    double MjsW = 0.0, MjsH = 0.0, MjsD = 0.0;
    int MjsC = 0;
};

// Why a replay wrote an entry other than its record says, or left it out. The replay writes what
// the commands can carry; these are the differences, each counted in TReplayReport.
enum class TReplayReason {
    BlockInsert,       // left out: no command writes a block insert
    EntryOutOfRange,   // left out: an unknown kind code, or an index outside the records in use
    NothingToDraw,     // left out: its command draws nothing (ends or corners that coincide, no
                       // radius or flattening, a blank text, a direction (0, 0), a solid code the
                       // command does not take)
    IndexPointRef,     // written without its index-point reference (att.IPNo): no command has one
    BlankDimText,      // a dimension of blank text: written with its line's length as the text
    PolylineSplit,     // a line of a polyline run written as a line of its own (S_EntAll,
                       // S_EntAllIf); S_EntAllp and S_EntAllpIf keep runs together
    MarkReplaced,      // a marked point's code outside -7 to 11 written as -3, or its scale 0 as 1
    FontNotInDrawing,  // a text or dimension written with a font line although the drawing named
                       // no font (CurFont empty): the host gets a font it did not have
};
inline constexpr int kReplayReasonCount = 8;

// A short English text for a reason, for a tool to show ("block insert, not written: no command
// carries it"); "" for a value outside the enumeration. The reasons run from 0 up to, not
// including, kReplayReasonCount.
const char* ReplayReasonText(TReplayReason reason);

// What the last replay wrote of the entries it was given (those keep accepted in S_EntAllIf and
// S_EntAllpIf; every entry for S_EntAll and S_EntAllp). Each entry counts once under its kind, in
// exactly one of Written, WrittenDifferently and NotWritten, and under every reason that applies to
// it.
struct TReplayReport {
    // By kind code 1 to 15, as TEntNo::yn; element 0 counts entries of any other code.
    int Written[16] = {};                  // written as the record says
    int WrittenDifferently[16] = {};       // written, with a difference the reasons name
    int NotWritten[16] = {};               // left out
    int Reasons[kReplayReasonCount] = {};  // entries per reason, indexed by TReplayReason

    int Count(TReplayReason reason) const { return Reasons[static_cast<int>(reason)]; }
    // True when every entry given was written as its record says.
    bool Faithful() const;
};

// Characters the coming SaveTempFile cannot write as they stand (see UnwritableChars).
struct TUnwritable {
    int Chars = 0;   // how many, as ReplacedChars would count them after the save
    int Entry = -1;  // the command-buffer entry (index into t_Mem) holding the first; -1: none
    int Pos = -1;    // its 0-based position in that entry, in UTF-16 code units; -1: none
};

// Internals that TJGdata holds or befriends (see the names above).
namespace lumo::detail {
class TokenTable;
struct EntityKinds;
}  // namespace lumo::detail
namespace platform {
class ByteDecoder;
}

// One drawing and one run's commands. The S_ methods append lines to the command buffer (nothing
// reaches a file before SaveTempFile); the A_ methods set attributes and add entities to the
// store, which the reader fills too; S_EntAll, S_EntAllp and S_EntAllIf write the store back as
// commands. Nothing throws and nothing is shown: out-of-range values are replaced as said below,
// degenerate geometry appends nothing (two points closer than 1e-10 in x and in y coincide; a
// radius must exceed 1e-10). One object is used by one thread at a time.
//
// The send state: for the layer group, layer, pen colour, line type, width, text style, "cc"
// value, font, point colour and solid colour the object remembers the value last sent and a
// force flag. A command whose flag is down and whose value is the one in effect writes nothing; a
// written one lowers its flag. S_Init raises all ten flags.
//
// mode (S_Col, S_Ltp, S_Mjs, S_PCol and their A_ setters): 1 maps colour and line-type numbers
// as the host numbers them (0 or less: the host's current CurCol or CurLtp; colours 10 and up
// become 101 and up; line types 10 to 18 become 11 to 19, 19 and up become 31 and up); any other
// mode takes the number as given.
class TJGdata {
  public:
    TJGdata();   // every field at its start value (DataInit)
    ~TJGdata();  // releases every array (DataFree)
    TJGdata(const TJGdata&) = delete;
    TJGdata& operator=(const TJGdata&) = delete;

    // Gives every field its start value: layer tables, index points, the entity store and both
    // buffers empty, the send state as after S_Init. RGB keeps its values.
    void DataInit();
    // Releases every array, the layer tables included, and leaves the counts: afterwards the
    // object is fit only for DataInit or destruction.
    void DataFree();
    // Copies all seven fields of a2 into a1.
    void CopyEntAttr(TEntAttr& a1, const TEntAttr& a2);

    // Reader.
    // Reads the exchange file fn into the fields below, its entities after those already stored;
    // the byte-order mark decides the encoding (UTF-8, UTF-16 LE or BE, else FileCodePage) and
    // MojiCode tells UTF-8. Leaves the send state as the file last declared it. False for a
    // missing or unreadable file, which changes nothing else; a file that fails to read midway
    // resets every field (DataInit). Meant to be called once, on a fresh object.
    bool OpenTempFile(const std::u16string& fn);
    // Reads from the exchange file fn only the layer tables (the names and status values of the
    // layer groups and layers, CurLGrp and CurLay) and the encoding (MojiCode), exactly as
    // OpenTempFile reads them, and passes over every other line unread: enough for a tool that
    // shows or renames layers, in a fraction of the time and memory on a large drawing. Every
    // other field keeps its start value; the answer and a failure are OpenTempFile's.
    // ReplacedChars counts what it decoded: the first word of each layer line and the names.
    bool OpenTempFileNames(const std::u16string& fn);

    // Command buffer, layer selection and writer.
    // Appends a copy of s as one line (a CR, LF or NUL in it is written as a blank). A text
    // header, a text keyword ("ch", "cv", "cs", "cr", "co", "cp", "ct", "ck", "cz", "c2") followed
    // by its numbers and ending in a blank and a double quote, as S_Text and S_Dim write it, takes
    // the entry after it onto the same line; no other entry joins another, not even one that ends
    // in a blank and a quote (a name, a comment).
    void SendMem(std::u16string_view s);
    // Appends "h#" + s, a comment line; what the host makes of it is the host's business.
    void S_Comment(const std::u16string& s);
    // Empties the command buffer and releases its storage; a SaveTempFile after it writes "hq".
    void StopExchange();
    // Resets the send state: all ten force flags raised, so that the first command of each kind
    // is written; the remembered values at their start values. Leaves the buffers, the store and
    // everything read alone. Call it once, after reading and before the first command.
    void S_Init();
    // "lg" + lgrp in upper-case hexadecimal ("lgA" for 10): selects layer group 0 to 15 (not
    // checked). Written unless it repeats the group in effect; a written one makes the next S_Lay
    // write its line, since the host then has the group's own current layer.
    void S_LGrp(int lgrp);
    // "ly" + lay in upper-case hexadecimal: selects layer 0 to 15 of the group (not checked).
    // Written unless it repeats the layer in effect.
    void S_Lay(int lay);
    // Selects layer group lgrp and names it: S_LGrp(lgrp), then "lgn" + name. Nothing at all for
    // a group outside 0 to 15, so that no other group is renamed. The host reads the name as
    // the reader does: after "lgn" the words of the line, single blanks between them, and a
    // first double quote ends the splitting, dropped, with the rest of the line kept as it
    // stands ("lgnWall \"" reads as "Wall "). So a name that holds a double quote, a tab or two
    // blanks in a row is written as "lgn\"" + name, which reads back as the name itself; any
    // other as "lgn" + name. A CR, LF or NUL in the name is written as a blank (SendMem); a tab
    // and other characters below U+0020 the host drops.
    void S_LGrpName(int lgrp, const std::u16string& name);
    // Selects layer lay of layer group lgrp and names it: S_LGrp(lgrp), S_Lay(lay), then "lyn" +
    // name, in the forms S_LGrpName writes. Nothing at all unless both are 0 to 15.
    void S_LayName(int lgrp, int lay, const std::u16string& name);
    // Replaces the file fn whole by the buffer's lines, each ended by CR LF, or by the single line
    // "hq" when the buffer is empty: UTF-8 with byte-order mark when MojiCode is set, else in
    // FileCodePage. The lines go into a temporary file beside fn that is renamed over it, so fn
    // is never half written. False when fn could not be replaced; it then stays as it was. The
    // buffer is kept: a second call writes the same lines again.
    bool SaveTempFile(const std::u16string& fn);
    // Asks, without writing, what SaveTempFile would write as it stands: the characters of the
    // buffer the coming save's encoding lacks (UTF-8 when MojiCode is set, else FileCodePage),
    // which it would write as "?" or a look-alike, with the entry and position of the first.
    // Lone surrogates count too. Nothing for UTF-8 except lone surrogates; a code page the
    // system does not know answers nothing, as SaveTempFile then writes nothing.
    TUnwritable UnwritableChars() const;

    // Attribute commands: each sets a setting the host keeps for every entity line after it, and
    // writes its line only when the setting's force flag is raised or the value differs from the
    // one in effect (the send state above).
    // "lc" + col: pen colour of lines, circles, arcs and dimension lines (1 to 9 and 101 to 116 as
    // the host numbers them; with mode 1, 10 to 25 for 101 to 116).
    void S_Col(int col, int mode);
    // "lt" + ltp: line type (1 to 9, 11 to 19, 31 and up as the host numbers them; with mode 1,
    // 10 to 18 for 11 to 19 and 19 and up for 31 and up).
    void S_Ltp(int ltp, int mode);
    // "lw" + wid: line width, 0 to 30000; -1 is CurWid, other values outside the range become 0.
    // Writes nothing while WidF is false: widths go only to a host that reported one.
    void S_Wid(int wid);
    // Text style of the texts after it: "cn" + mjs for a predefined style 1 to 10 (mw, mh, md and
    // col are then ignored), or "cn0 " + mw mh md col for the free style 0: character width,
    // height and spacing, and the text colour (mode as for S_Col). A style outside 0 to 10 is
    // CurMjs, with CurMjsW, CurMjsH, CurMjsD and CurMjsC when that is 0.
    void S_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    // "cc" + mbs: the "cc" value of the texts after it, 0 to 8 (outside: 0).
    void S_Mbs(int mbs);
    // The line cn"$ followed by fnt: the font of the texts after it; an empty name or "<>" is
    // CurFont. When CurFont is empty too (the drawing named no font), the name is empty and the
    // line is cn"$ alone, under the send-state rule like any font. (After S_Init the font in
    // effect is the start value "<ＭＳ ゴシック>"; texts read from a drawing that named no font
    // carry that start value in fo, and a replay writes it.)
    void S_Font(const std::u16string& fnt);
    // "pn" + col: colour of points and marked points (numbers and mode as for S_Col).
    void S_PCol(int col, int mode);
    // "lc10 " + col: pen colour 10 with col as the solid colour, an RGB value 0 to 0xFFFFFF
    // (outside: 0). Written when the pen colour in effect is not 10 or the value differs.
    void S_SCol(int col);
    // S_SCol(r + g * 256 + b * 65536); each component 0 to 255 (outside: 0).
    void S_SColRGB(int r, int g, int b);
    // The attribute marks of the next entity only: "z1" to "z5" for the bits 1, 2, 4, 8 and 16 of
    // att, each on a line of its own and written every time (no send state). 16 leaves out 8;
    // other bits are ignored.
    void S_Attr(int att);
    // The same by flags at1 to at5 ("z1" to "z5"; at5 leaves out at4).
    void S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5);
    // The same by values: a non-zero at1 to at5 writes "z1" to "z5" (at5 leaves out at4).
    void S_Attr(int at1, int at2, int at3, int at4, int at5);
    // "hn " + AreaX1 AreaY1 AreaX2 AreaY2: the drawing area, written every time.
    void S_Area();

    // Entity commands: the geometry of one entity each, drawn with the attributes in effect (send
    // them first). Numbers are written with up to 15 significant digits and "." as the decimal
    // separator.
    // x1 y1 x2 y2: a line; nothing when its ends coincide.
    void S_Line(double x1, double y1, double x2, double y2);
    // "pl": the lines written until S_PLineEnd form one polyline.
    void S_PLineStart();
    // "#": ends the polyline.
    void S_PLineEnd();
    // Collects a segment in the polyline buffer t_PLine; writes nothing.
    void S_PLineSet(double px1, double py1, double px2, double py2);
    // Writes the collected segments as they are: one alone as a line, two or more between "pl"
    // and "#", each through S_Line; nothing when none is collected. The buffer is kept.
    void S_PLine();
    // Empties the polyline buffer: call it before collecting the next polyline.
    void S_PLineReset();
    // "pt " + x y: a point in the point colour (S_PCol).
    void S_Ten(double x, double y);
    // "pt " + x y bai ang cod: a marked point with scale bai (near 0: 1), angle ang and mark code
    // cod, -7 to 11 (outside: -3), in the point colour.
    void S_Mark(double x, double y, double bai, double ang, int cod);
    // "ci " + x y r: a circle of centre (x, y) and radius r.
    void S_Circle(double x, double y, double r);
    // "ci " + x y r sa ea h ka: an arc from angle sa to ea; with a flattening ratio h other than 1
    // an arc of an ellipse tilted by ka. Nothing for |h| <= 1e-10.
    void S_Arc(double x, double y, double r, double sa, double ea, double h, double ka);
    // Keyword + " " + x1 y1 x2 y2 + " \"" + m on one line: a text at (x1, y1) with the direction
    // vector (x2, y2), in the text style, "cc" value and font in effect. The keyword by no: 0 "ch",
    // 1 "cv", 2 "cs", 3 "cr", 4 "co", 5 "cp", 6 "ct", 7 "ck", 8 "cz", 9 "c2", others "ch". Nothing
    // when (x2, y2) is (0, 0) or m holds only blanks, ideographic spaces and control characters.
    // Appends two entries: the header, then m as it is.
    void S_Text(int no, double x1, double y1, double x2, double y2, const std::u16string& m);
    // A dimension: "msg"; its line lx1 ly1 lx2 ly2; "cs " + tx1 ty1 tx2 ty2 + " \"" + m, the text
    // at (tx1, ty1) with the direction vector (tx2, ty2), on one line. A blank m writes the line's
    // length (to 1e-10) instead: a text of blanks never reaches the host. Nothing when the
    // line's ends coincide or (tx2, ty2) is (0, 0).
    void S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);
    // "sl " + x1 y1 x2 y2: a two-point solid; nothing when the points coincide. Solids take the
    // solid colour (S_SCol) or the pen colour (S_Col) in effect.
    void S_Solid2(double x1, double y1, double x2, double y2);
    // "sl " + three corners; nothing when two of them coincide.
    void S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3);
    // "sl " + four corners. Two adjacent corners on one another write the triangle of the other
    // three (S_Solid3); two opposite ones write nothing.
    void S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                  double y4);
    // "sc " + x y r h ka sa da cod: a circular solid of centre (x, y), radius r, flattening ratio
    // h, tilt ka and angles sa and da. Only the codes -1, 0, 5 and 100 are written; nothing for
    // |h| <= 1e-10.
    void S_SolidC(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    // "se " + the same numbers; only the codes 0 and 100 are written.
    void S_SolidD(double x, double y, double r, double h, double ka, double sa, double da, int cod);
    // "so " + x y r h ka sa da ri: as S_SolidC with the inner radius ri in place of the code;
    // nothing unless 1e-10 < ri < r - 1e-10.
    void S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);
    // "sg " + the same numbers and conditions.
    void S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                  double ri);

    // Entity store: attribute setters. Each sets the attribute that entities added after it take,
    // with the ranges and mode of the command of the same name, and writes nothing. They change
    // the values the send state remembers but no force flag: call S_Init after them and before
    // the first command.
    void A_LGrp(int lgrp);          // layer group, 0 to 15
    void A_Lay(int lay);            // layer, 0 to 15
    void A_Col(int col, int mode);  // pen colour; sets aCol
    void A_Ltp(int ltp, int mode);  // line type
    void A_Wid(int wid);            // width
    // Text style; sets aCol. The sizes and colour are kept for a predefined style too.
    void A_Mjs(int mjs, double mw, double mh, double md, int col, int mode);
    void A_Mbs(int mbs);                     // "cc" value
    void A_Font(const std::u16string& fnt);  // font
    void A_PCol(int col, int mode);          // point colour; sets aCol
    void A_SCol(int col);                    // solid colour, an RGB value; sets aSCol
    void A_SColRGB(int r, int g, int b);     // solid colour by components; sets aSCol
    void A_Attr(int att);  // attribute bits of every following entity, until the next A_Attr

    // Entity store: adders. Each appends one record to the array of its kind and an entry to the
    // order list, with the attributes set, and drops degenerate geometry as the command of the
    // same name does. A text or dimension text takes the style, size and colour of the style in
    // effect (a predefined style's from Mojisyu), the "cc" value and the font; points and
    // marked points the point colour; solids the solid colour as Color.
    void A_Line(double ax1, double ay1, double ax2, double ay2);  // CrvNo 0: in no polyline run
    void A_Ten(double ax, double ay);
    void A_Mark(double ax, double ay, double abai, double aang, int acod);
    void A_Circle(double ax, double ay, double ar);
    // Unlike S_Arc, a flattening ratio near 0 is stored as 1.
    void A_Arc(double ax, double ay, double ar, double asa, double aea, double ah, double aka);
    void A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const std::u16string& am);
    void A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1, double tx2,
               double ty2, const std::u16string& m);
    void A_Solid2(double ax1, double ay1, double ax2, double ay2);
    void A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3);
    // A quadrilateral reduced as S_Solid4 reduces it is stored as a three-point solid.
    void A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                  double ax4, double ay4);
    void A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int acod);
    // Stored in EntSldE (kind 13, written "se").
    void A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  int acod);
    void A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);
    void A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa, double ada,
                  double ari);

    // Replay.
    // Writes every entity of the order list, in order, as commands, each after the attribute
    // commands that bring layer, pen, text style, font, colour and marks in line with it; the
    // lines of polyline runs as single lines. What no command carries is lost: block inserts are
    // skipped, index-point references (att.IPNo) dropped, a dimension of blank text gets its
    // length; LastReplayReport counts every such entry. Writes "bz" first when Zusun is set,
    // and selects CurLGrp and CurLay again at the end. Does not call S_Init. The arguments
    // override the entities' own values: a1 layer group and a2 layer (when 0 to 15); a3 colour
    // (pen colour; point colour; solid colour, 10 meaning the RGB value a8), a4 line type, a5
    // width; a6 text colour (texts written in the free style 0 with their own sizes); a7 "cc"
    // value of texts; -1 keeps the entity's own. Escape held at every hundredth entry empties the
    // whole command buffer and stops; only the final layer selection follows.
    void S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8);
    // As S_EntAll, but writes the lines of each polyline run together between "pl" and "#", the
    // runs in ascending run number after all other entities. Escape is also asked once per run.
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
    // S_EntAllIf in the form of S_EntAllp: the accepted entries, with the accepted lines of each
    // polyline run together between "pl" and "#" after all other entries, the runs in ascending
    // run number. A run keeps together the lines of it that keep accepted.
    void S_EntAllpIf(const std::function<bool(const TEntNo&)>& keep, int a1, int a2, int a3, int a4,
                     int a5, int a6, int a7, int a8);
    // True when the last S_EntAll, S_EntAllp or S_EntAllIf stopped because Escape was held (the
    // command buffer then holds at most the final layer-group and layer lines); false after one
    // that ran to its end, and before any replay since construction or DataInit.
    bool LastReplayAborted() const;
    // What the last S_EntAll, S_EntAllp, S_EntAllIf or S_EntAllpIf wrote, wrote differently and
    // left out, and why; all zero before any replay since construction or DataInit. After an
    // abort it counts the entries the replay had come to, whose lines were discarded.
    const TReplayReport& LastReplayReport() const;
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
    // passes over unread, as those of a number, count only where every byte is decoded (UTF-16,
    // and code pages with characters of three bytes or more). SaveTempFile: each
    // character the file's encoding cannot hold ("?" or a look-alike was written instead), and
    // each lone surrogate (U+FFFD in UTF-8). It only counts: the file is written with the
    // replacements whatever it says; ask UnwritableChars before saving to know beforehand.
    // Bytes of lines the reader ignores count as the bytes of a number do.
    int ReplacedChars() const;
    // After OpenTempFile read a file without byte-order mark: the encoding its bytes fit, 20127
    // when they are all ASCII (every code page reads them alike), else 65001 when they are
    // UTF-8, else 932 when they are Shift-JIS, else 0 (none of these). 0 too after a file with a
    // byte-order mark, and when no file was read. A tool that reads with another code page than
    // this (other than 20127) is likely reading the drawing wrong: a single-byte code page reads
    // any bytes without a replaced character, as garbled names.
    int FileBytesLookLike() const;

    // The fields from here on take their start values from DataInit, which the constructor
    // runs (the send state's from S_Init); a field DataInit leaves has its value here.

    // Drawing settings, filled by the reader.
    bool MojiCode;    // the file was read as UTF-8 (with byte-order mark): so is the answer
    double Jikukaku;  // axis angle ("hk")
    std::u16string ZumenFile;  // file name of the host's drawing ("file=")
    double LGrpScale[16];      // scale of each layer group ("hs")
    double ZumenXsize;         // paper width and height ("hzs")
    double ZumenYsize;
    TMojisyu Mojisyu[11];  // styles 1 to 10 ("hcw", "hch", "hcd", "hcc"); element 0 is unused
    int RGB[356] = {};     // the "hrgb" values in the order given; DataInit leaves them
    bool Zusun;            // a "bz" line was read: the replay writes "bz" first
    double AreaX1, AreaY1, AreaX2, AreaY2;  // the area ("hn"); S_Area

    // The host's current settings: the first value of each kind the exchange file declares, the
    // start value when it declares none. They stand in for a value a caller leaves open (mode 1
    // with 0, S_Wid(-1), a style outside 0 to 10, an empty font); the replay selects CurLGrp and
    // CurLay again at its end.
    int CurLGrp;                       // layer group, 0 to 15 (the first "lg")
    int CurLay;                        // layer, 0 to 15 (the first "ly")
    int CurCol;                        // pen colour (the first "lc")
    int CurLtp;                        // line type (the first "lt")
    int CurWid;                        // width (the first "lw")
    int CurMjs;                        // text style, 0 to 10 (the first "cn")
    double CurMjsW, CurMjsH, CurMjsD;  // width, height, spacing and colour of the free style,
    int CurMjsC;                       // when that is the first
    std::u16string CurFont;            // the first font that is not empty ("cn$")

    // Index points, the width flag and the layer tables.
    std::vector<TIndPoint> IPoints;        // index points 1 to 99 ("hp"); 100 elements, 0 unused
    int IPointN;                           // "hp" lines read (a point given twice counts twice)
    bool WidF;                             // the file had a width line: only then S_Wid writes
    std::vector<int> LGrpStat;             // status of layer groups 0 to 15 (the host's value)
    std::vector<std::u16string> LGrpName;  // names of layer groups 0 to 15
    std::vector<int> LayStat;              // status of each layer, index group * 16 + layer
    std::vector<std::u16string> LayName;   // names of the 256 layers, index group * 16 + layer

    // Entity store: the order list, then one array and count per kind. Only the first count
    // elements of an array are in use (its size is its capacity). Tools may read the records
    // and change them in place before a replay; entities are added through the A_ adders only.
    int EntN;                   // order entries in use
    std::vector<TEntNo> EntNo;  // the order in which entities were read or added
    int EntLineN;
    std::vector<TEntLine> EntLine;  // kind 1
    TEntLine EntSunLine;  // the dimension line held in dimension mode, no entity of its own
    int EntCircN;
    std::vector<TEntCircle> EntCirc;  // kind 2
    int EntArcN;
    std::vector<TEntArc> EntArc;  // kind 3, arcs and ellipses
    int EntTextN;
    std::vector<TEntText> EntText;  // kind 4
    int EntPntN;
    std::vector<TEntPnt> EntPnt;  // kind 5
    int EntMarkN;
    std::vector<TEntMark> EntMark;  // kind 6
    int EntDimN;
    std::vector<TEntDim> EntDim;  // kind 7
    int EntBlkN;
    std::vector<TEntBlk> EntBlk;  // kind 8, read only
    int EntSld2N;
    std::vector<TEntSld2> EntSld2;  // kind 9
    int EntSld3N;
    std::vector<TEntSld3> EntSld3;  // kind 10
    int EntSld4N;
    std::vector<TEntSld4> EntSld4;  // kind 11
    int EntSldCN;
    std::vector<TEntSldC> EntSldC;  // kind 12, "sc"
    int EntSldEN;
    std::vector<TEntSldC> EntSldE;  // kind 13, "se"
    int EntSldON;
    std::vector<TEntSldD> EntSldO;  // kind 14, "so"
    int EntSldGN;
    std::vector<TEntSldD> EntSldG;  // kind 15, "sg"

    // Buffers and colour values.
    int t_MemN;           // lines in the command buffer
    TCommandLines t_Mem;  // the command buffer; entries from t_MemN on are spare
    int t_PLineN;         // segments collected by S_PLineSet
    std::vector<TPLine> t_PLine;
    int aCol;   // RGB value of the last pen, point or text colour set through the store (0
                // for a colour number without one); the library does not read it
    int aSCol;  // RGB value of the last solid colour set through the store

  private:
    friend struct TJGdataTestAccess;
    friend struct lumo::detail::EntityKinds;  // the table of kinds names each kind's writer
    using TokenTable = lumo::detail::TokenTable;

    // Attribute state: while reading, what the lines so far declared; while writing, what was
    // last written. A raised force flag means "no value read yet" / "write the next one anyway".
    bool w_FlgLGrp;
    bool w_FlgLay;
    bool w_FlgCol;
    bool w_FlgLtp;
    bool w_FlgWid;
    bool w_FlgMjs;
    bool w_FlgMbs;
    bool w_FlgFont;
    bool w_FlgPCol;
    bool w_FlgSCol;
    int w_IPNo;
    int w_LGrp;
    int w_Lay;
    int w_Col;
    int w_Ltp;
    int w_Wid;
    int w_Mjs;
    double w_MjsW;
    double w_MjsH;
    double w_MjsD;
    int w_MjsC;
    int w_Mbs;
    std::u16string w_Font;
    int w_Attr;
    int w_CrvNo;
    bool w_CrvFl;
    bool w_DimFl;
    int w_PtCol;
    int w_SlCol;

    // The reader's token table, reused from line to line.
    std::unique_ptr<TokenTable> tokens_;
    // What ReplacedChars answers, before it is capped.
    std::size_t replacedChars_ = 0;
    // What FileBytesLookLike answers.
    int bytesLookLike_ = 0;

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
    // OpenTempFile, or with namesOnly OpenTempFileNames.
    bool ReadExchangeFile(const std::u16string& fn, bool namesOnly);
    // A line's tokens by the rows of the layer tables alone ("lgn", "lyn", "lg", "ly").
    void ReadLayerTokens(const TokenTable& t);
    void ReadTokens(const TokenTable& t);
    bool ReadSettingLine(const TokenTable& t);
    bool ReadLayerLine(const TokenTable& t);
    void SelectByLine(char kind, int value);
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
    bool replayAborted_;          // LastReplayAborted
    TReplayReport replayReport_;  // LastReplayReport
    // The replay of S_EntAllp and S_EntAllpIf (all entries when keep is null).
    void S_EntAllpKeeping(const EntryFilter* keep, const ReplayArgs& a);

    // The "cc" value, style, size, colour and font a new text takes from the state, for the store
    // and the reader alike (Store.cpp).
    void TakeTextStyle(TEntText& t);
};
