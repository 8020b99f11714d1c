/*
 * Applies one command object of the JSON input to a TJGdata drawing. RunCommand reads the object's
 * "command" word and finds the kCommands entry of that name. The entry's function reads the named
 * arguments through Args and calls the TJGdata method of the same name. Args wraps the one
 * FillVisitor that RunCommand builds on the object, so every argument read goes through that
 * visitor. After the call, RunCommand has the visitor check that every field was used; a name with
 * no entry throws InputError at the "command" field.
 */
#include "Commands.h"

#include <string_view>

namespace lumojson {

namespace {

// The arguments of one command, by name.
class Args {
  public:
    explicit Args(FillVisitor& v) : v_(v) {}
    // The value starts at 0, so a field that FillVisitor::Int leaves unwritten reads as 0.
    int I(std::string_view name) {
        int value = 0;
        v_.Int(name, value);
        return value;
    }
    // Passes the bounds on to FillVisitor::Int, which decides what a number outside min .. max
    // leads to; the layer commands use 0 .. 15.
    int I(std::string_view name, int min, int max) {
        int value = 0;
        v_.Int(name, value, min, max);
        return value;
    }
    double D(std::string_view name) {
        double value = 0.0;
        v_.Num(name, value);
        return value;
    }
    // Text arguments come back as UTF-16, the form the TJGdata methods take.
    std::u16string S(std::string_view name) {
        std::u16string value;
        v_.Text(name, value);
        return value;
    }

  private:
    FillVisitor& v_;
};

using RoundSolid = void (TJGdata::*)(double, double, double, double, double, double, double, int);
using RingSolid = void (TJGdata::*)(double, double, double, double, double, double, double, double);

// The numbers the circular solids share: centre, radius, flattening, tilt and the two angles.
struct RoundArgs {
    // Seven doubles, read in this order by ReadRound: x, y, r, h, ka, sa, da.
    double x, y, r, h, ka, sa, da;
};

RoundArgs ReadRound(Args& a) {
    // Zero-initialised first, then every member is overwritten by a read.
    RoundArgs r{};
    r.x = a.D("x");
    r.y = a.D("y");
    r.r = a.D("r");
    r.h = a.D("h");
    r.ka = a.D("ka");
    r.sa = a.D("sa");
    r.da = a.D("da");
    return r;
}

// S_SolidC and S_SolidD share this signature, whose last argument is the int "cod". The
// member-function pointer lets one reader serve both. The seven shared numbers are read as a
// separate statement before the call.
void RunRoundSolid(Args& a, TJGdata& d, RoundSolid solid) {
    const RoundArgs r = ReadRound(a);
    (d.*solid)(r.x, r.y, r.r, r.h, r.ka, r.sa, r.da, a.I("cod"));
}

// As RunRoundSolid, but for S_SolidO and S_SolidG, whose last argument is the double "ri" instead
// of "cod".
void RunRingSolid(Args& a, TJGdata& d, RingSolid solid) {
    const RoundArgs r = ReadRound(a);
    (d.*solid)(r.x, r.y, r.r, r.h, r.ka, r.sa, r.da, a.D("ri"));
}

// Pairs a command name with a captureless lambda, converted to a plain function pointer, so that
// kCommands can be constexpr.
struct Command {
    std::string_view name;
    void (*run)(Args& a, TJGdata& d);
};

// Layer groups and layers are selected by number 0 to 15: another number has no line.
constexpr Command kCommands[] = {
    {"S_LGrp", [](Args& a, TJGdata& d) { d.S_LGrp(a.I("lgrp", 0, 15)); }},
    {"S_Lay", [](Args& a, TJGdata& d) { d.S_Lay(a.I("lay", 0, 15)); }},
    {"S_LGrpName", [](Args& a, TJGdata& d) { d.S_LGrpName(a.I("lgrp", 0, 15), a.S("name")); }},
    {"S_LayName",
     [](Args& a, TJGdata& d) {
         // Reading into named locals fixes the order in which the fields are read, whatever order
         // the compiler uses for call arguments. The same holds for the other multi-argument
         // entries below.
         const int lgrp = a.I("lgrp", 0, 15), lay = a.I("lay", 0, 15);
         d.S_LayName(lgrp, lay, a.S("name"));
     }},
    {"S_Comment", [](Args& a, TJGdata& d) { d.S_Comment(a.S("s")); }},
    {"S_Col", [](Args& a, TJGdata& d) { d.S_Col(a.I("col"), a.I("mode")); }},
    {"S_Ltp", [](Args& a, TJGdata& d) { d.S_Ltp(a.I("ltp"), a.I("mode")); }},
    {"S_Wid", [](Args& a, TJGdata& d) { d.S_Wid(a.I("wid")); }},
    {"S_Mjs",
     [](Args& a, TJGdata& d) {
         const int mjs = a.I("mjs");
         const double mw = a.D("mw"), mh = a.D("mh"), md = a.D("md");
         const int col = a.I("col"), mode = a.I("mode");
         d.S_Mjs(mjs, mw, mh, md, col, mode);
     }},
    {"S_Mbs", [](Args& a, TJGdata& d) { d.S_Mbs(a.I("mbs")); }},
    {"S_Font", [](Args& a, TJGdata& d) { d.S_Font(a.S("fnt")); }},
    {"S_PCol", [](Args& a, TJGdata& d) { d.S_PCol(a.I("col"), a.I("mode")); }},
    {"S_SCol", [](Args& a, TJGdata& d) { d.S_SCol(a.I("col")); }},
    {"S_SColRGB",
     [](Args& a, TJGdata& d) {
         const int r = a.I("r"), g = a.I("g"), b = a.I("b");
         d.S_SColRGB(r, g, b);
     }},
    {"S_Attr", [](Args& a, TJGdata& d) { d.S_Attr(a.I("att")); }},
    {"S_Area", [](Args&, TJGdata& d) { d.S_Area(); }},
    {"S_Line",
     [](Args& a, TJGdata& d) {
         const double x1 = a.D("x1"), y1 = a.D("y1"), x2 = a.D("x2"), y2 = a.D("y2");
         d.S_Line(x1, y1, x2, y2);
     }},
    {"S_PLineStart", [](Args&, TJGdata& d) { d.S_PLineStart(); }},
    {"S_PLineEnd", [](Args&, TJGdata& d) { d.S_PLineEnd(); }},
    {"S_PLineSet",
     [](Args& a, TJGdata& d) {
         const double x1 = a.D("px1"), y1 = a.D("py1"), x2 = a.D("px2"), y2 = a.D("py2");
         d.S_PLineSet(x1, y1, x2, y2);
     }},
    {"S_PLine", [](Args&, TJGdata& d) { d.S_PLine(); }},
    {"S_PLineReset", [](Args&, TJGdata& d) { d.S_PLineReset(); }},
    {"S_Ten",
     [](Args& a, TJGdata& d) {
         const double x = a.D("x"), y = a.D("y");
         d.S_Ten(x, y);
     }},
    {"S_Mark",
     [](Args& a, TJGdata& d) {
         const double x = a.D("x"), y = a.D("y"), bai = a.D("bai"), ang = a.D("ang");
         d.S_Mark(x, y, bai, ang, a.I("cod"));
     }},
    {"S_Circle",
     [](Args& a, TJGdata& d) {
         const double x = a.D("x"), y = a.D("y"), r = a.D("r");
         d.S_Circle(x, y, r);
     }},
    {"S_Arc",
     [](Args& a, TJGdata& d) {
         const double x = a.D("x"), y = a.D("y"), r = a.D("r"), sa = a.D("sa"), ea = a.D("ea");
         const double h = a.D("h"), ka = a.D("ka");
         d.S_Arc(x, y, r, sa, ea, h, ka);
     }},
    {"S_Text",
     [](Args& a, TJGdata& d) {
         const int no = a.I("no");
         const double x1 = a.D("x1"), y1 = a.D("y1"), x2 = a.D("x2"), y2 = a.D("y2");
         d.S_Text(no, x1, y1, x2, y2, a.S("m"));
     }},
    {"S_Dim",
     [](Args& a, TJGdata& d) {
         const double lx1 = a.D("lx1"), ly1 = a.D("ly1"), lx2 = a.D("lx2"), ly2 = a.D("ly2");
         const double tx1 = a.D("tx1"), ty1 = a.D("ty1"), tx2 = a.D("tx2"), ty2 = a.D("ty2");
         d.S_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, a.S("m"));
     }},
    {"S_Solid2",
     [](Args& a, TJGdata& d) {
         const double x1 = a.D("x1"), y1 = a.D("y1"), x2 = a.D("x2"), y2 = a.D("y2");
         d.S_Solid2(x1, y1, x2, y2);
     }},
    {"S_Solid3",
     [](Args& a, TJGdata& d) {
         const double x1 = a.D("x1"), y1 = a.D("y1"), x2 = a.D("x2"), y2 = a.D("y2");
         const double x3 = a.D("x3"), y3 = a.D("y3");
         d.S_Solid3(x1, y1, x2, y2, x3, y3);
     }},
    {"S_Solid4",
     [](Args& a, TJGdata& d) {
         const double x1 = a.D("x1"), y1 = a.D("y1"), x2 = a.D("x2"), y2 = a.D("y2");
         const double x3 = a.D("x3"), y3 = a.D("y3"), x4 = a.D("x4"), y4 = a.D("y4");
         d.S_Solid4(x1, y1, x2, y2, x3, y3, x4, y4);
     }},
    {"S_SolidC", [](Args& a, TJGdata& d) { RunRoundSolid(a, d, &TJGdata::S_SolidC); }},
    {"S_SolidD", [](Args& a, TJGdata& d) { RunRoundSolid(a, d, &TJGdata::S_SolidD); }},
    {"S_SolidO", [](Args& a, TJGdata& d) { RunRingSolid(a, d, &TJGdata::S_SolidO); }},
    {"S_SolidG", [](Args& a, TJGdata& d) { RunRingSolid(a, d, &TJGdata::S_SolidG); }},
};

}  // namespace

// For {"command":"S_Wid","wid":3}, the scan matches "S_Wid", reads wid as 3 and calls d.S_Wid(3).
// The drawing is changed before RequireAllUsed runs, so a surplus field is reported only after the
// command took effect.
void RunCommand(FlatObject& command, TJGdata& d) {
    FillVisitor v(command);
    const std::string name = v.Word("command");
    for (const Command& c : kCommands) {
        // The scan is linear and the first entry whose name equals the word wins.
        if (c.name != name) continue;
        Args a(v);
        c.run(a, d);
        v.RequireAllUsed();
        return;
    }
    // Reached only when no entry matched, for example "S_Foo"; the error points at the "command"
    // field itself.
    throw InputError(v.PointerOf("command"), "unknown command \"" + name + "\"");
}

}  // namespace lumojson
