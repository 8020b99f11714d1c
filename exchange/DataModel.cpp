// The data model: construction, start values, release of the arrays, the order list, the capture
// of the attribute state, and the normalisation of colour and line-type numbers.
#include <cstddef>

#include "exchange/Arithmetic.h"
#include "exchange/EntityKinds.h"
#include "exchange/Growth.h"
#include "exchange/Tokenizer.h"
#include "lumo/Exchange.h"
#include "lumo/MyFunc.h"

using namespace lumo::detail;

namespace {

template <class Items>
void Release(Items& items) {
    // Swapping with an empty temporary hands the old storage to that temporary, which frees it at
    // the end of the statement; clear() would keep the capacity.
    Items().swap(items);
}

// Empties the arrays of the entity store and the two buffers; the counts are left to the caller.
void ReleaseCountedArrays(TJGdata& d) {
    Release(d.EntNo);
    // Each kind's array is reached through the member pointer in its row of the kind table, so a
    // kind added to the table is released here without a change to this file.
    ForEachKind([&d](auto kind) { Release(d.*decltype(kind)::items); });
    Release(d.t_Mem);
    Release(d.t_PLine);
}

void ResetCounts(TJGdata& d) {
    d.EntN = 0;
    // The counts are reset through the same table rows, so every kind array released above gets
    // its count set to zero as well.
    ForEachKind([&d](auto kind) { d.*decltype(kind)::count = 0; });
    d.t_MemN = 0;
    d.t_PLineN = 0;
}

void ResetDrawingSettings(TJGdata& d) {
    d.MojiCode = false;
    d.Jikukaku = 0.0;
    d.ZumenFile.clear();
    for (double& scale : d.LGrpScale)
        scale = 1.0;
    d.ZumenXsize = 1189.0;
    d.ZumenYsize = 841.0;
    d.Mojisyu[0] = {};  // unused: styles are numbered from 1
    for (int k = 1; k <= 10; ++k)
        d.Mojisyu[k] = {3.0, 3.0, 0.0, 2};
    d.Zusun = false;
    d.AreaX1 = d.AreaY1 = d.AreaX2 = d.AreaY2 = 0.0;
}

void ResetCurrentSettings(TJGdata& d) {
    d.CurLGrp = 0;
    d.CurLay = 0;
    d.CurCol = 1;
    d.CurLtp = 1;
    d.CurWid = 0;
    d.CurMjs = 1;
    d.CurMjsW = 2.0;
    d.CurMjsH = 2.0;
    d.CurMjsD = 0.0;
    d.CurMjsC = 1;
    d.CurFont.clear();
}

// Sets the length and clears every element.
template <class T>
void ResetTable(std::vector<T>& items, std::size_t length) {
    // assign replaces both the length and every value, so a table a caller resized or filled
    // starts over at the fixed length with value-initialised elements.
    items.assign(length, T{});
}

void ResetTables(TJGdata& d) {
    ResetTable(d.LGrpStat, 16);
    ResetTable(d.LGrpName, 16);
    ResetTable(d.LayStat, 256);
    ResetTable(d.LayName, 256);
    ResetTable(d.IPoints, 100);
    d.IPointN = 0;
    d.WidF = false;
}

struct Rgb {
    int r, g, b;
};

// Colour numbers 1 to 9, then 101 to 116.
constexpr Rgb kPenColours[] = {{0, 192, 192}, {0, 0, 0},     {0, 192, 0},
                               {192, 192, 0}, {192, 0, 192}, {0, 0, 255},
                               {0, 128, 128}, {255, 0, 128}, {255, 128, 255}};
constexpr Rgb kExtraColours[] = {{0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
                                 {255, 255, 0}, {255, 0, 255},  {0, 255, 255},   {0, 0, 0},
                                 {192, 0, 128}, {192, 128, 64}, {255, 128, 0},   {128, 192, 128},
                                 {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128}};

}  // namespace

TJGdata::TJGdata() : tokens_(std::make_unique<TokenTable>()) {
    // tokens_ is built in the initialiser list before DataInit runs, and DataInit does not touch
    // it.
    DataInit();
}

TJGdata::~TJGdata() {
    DataFree();
}

void TJGdata::DataInit() {
    ResetDrawingSettings(*this);
    ResetCurrentSettings(*this);
    ResetTables(*this);

    S_Init();  // the send state, every force flag raised
    w_IPNo = 0;
    w_Attr = 0;
    w_CrvNo = 0;
    w_CrvFl = false;
    w_DimFl = false;

    // The record is first reset to its zero value, then given colour 1, line type 1 and x2 = 1.0.
    EntSunLine = {};
    EntSunLine.att.Col = 1;
    EntSunLine.att.Ltp = 1;
    EntSunLine.x2 = 1.0;
    // The counts are reset next to the release, so that GrowForCount has nothing to restore from
    // zero-length arrays until something is appended.
    ResetCounts(*this);
    ReleaseCountedArrays(*this);
    aCol = 0;
    aSCol = 0;
    replayAborted_ = false;
    replayReport_ = {};
}

void TJGdata::DataFree() {
    Release(LGrpStat);
    Release(LGrpName);
    Release(LayStat);
    Release(LayName);
    Release(IPoints);
    ReleaseCountedArrays(*this);
}

void TJGdata::CopyEntAttr(TEntAttr& a1, const TEntAttr& a2) {
    a1 = a2;
}

void TJGdata::AddEntNo(int kind, int index) {
    // AppendCounted raises EntN by one, grows EntNo in steps of 1000 when needed, and returns the
    // new last slot, which receives the kind code and index.
    AppendCounted(EntNo, EntN) = {kind, index};
}

void TJGdata::GetEntAttr(TEntAttr& att) {
    // The record takes its attributes from the w_ fields as they stand, so those fields must be
    // set before an entity is stored.
    att.IPNo = w_IPNo;
    att.LGrp = w_LGrp;
    att.Lay = w_Lay;
    att.Col = w_Col;
    att.Ltp = w_Ltp;
    att.Wid = w_Wid;
    att.Attr = w_Attr;
}

int TJGdata::ConvCol(int col) {
    // Zero or a negative number falls back to the current colour, and 1 to 9 pass unchanged.
    // Larger numbers go to WrapAdd with 91; where that is their sum, 10 becomes 101 and 25 becomes
    // 116, which is the range kExtraColours covers.
    if (col <= 0) return CurCol;
    if (col <= 9) return col;
    return WrapAdd(col, 91);
}

int TJGdata::ConvLtp(int ltp) {
    if (ltp <= 0) return CurLtp;
    if (ltp <= 9) return ltp;
    // Line types 10 to 18 move up by one, to 11 to 19. Larger ones go to WrapAdd with 12, so that
    // 19 would become 31 where that is their sum.
    if (ltp <= 18) return ltp + 1;
    return WrapAdd(ltp, 12);
}

int TJGdata::ColRGB(int col) {
    const Rgb* c = nullptr;
    // The two ranges do not overlap, so at most one table is chosen. Any other number, zero
    // included, gives 0.
    if (col >= 1 && col <= 9) c = &kPenColours[col - 1];
    if (col >= 101 && col <= 116) c = &kExtraColours[col - 101];
    return c ? MyRGB(c->r, c->g, c->b) : 0;
}
