/*
 * Turns a JSON document into a saved drawing in strict order. First ParseFlat streams the
 * document: entities are stored as they arrive (ordered fast path first, StoreEntity otherwise),
 * commands are kept, and other members go to top. ReadDrawing then checks format, version and
 * encoding, and fills the drawing's fields and index points. Only after all input has passed does
 * it touch target: it reads target's names, sends changed names, replays, runs commands, notes
 * losses and saves. Any InputError therefore leaves target as it was.
 */
#include "WriteAnswer.h"

#include <vector>

#include "BlockInput.h"
#include "Commands.h"
#include "DrawingFields.h"
#include "FileEncoding.h"
#include "FillVisitor.h"
#include "ReplayNotes.h"
#include "StoreEntity.h"

namespace lumojson {

namespace {

struct Names {
    std::vector<std::u16string> groups, layers;
};

// The names of the drawing the answer goes to; all empty when it cannot be read.
Names NamesIn(const std::u16string& target, int codePage) {
    TJGdata t;
    t.FileCodePage = codePage;
    t.OpenTempFileNames(target);
    return {t.LGrpName, t.LayName};
}

FileEncoding ReadEncoding(FillVisitor& v) {
    FileEncoding e;
    v.Object("encoding", [&] {
        e.name = v.Word("name");
        v.Int("codePage", e.codePage, 0, 65535);
    });
    return e;
}

void ReadIndexPoints(FillVisitor& v, TJGdata& d) {
    const int n = v.ArrayLength("indexPoints");
    v.Array("indexPoints", n, [&](int) {
        v.Object("", [&] {
            int number = 0;
            // The range 1 to size - 1 lets number index IPoints directly, so slot 0 is never set.
            // With 11 points, numbers 1 to 10 are accepted.
            v.Int("number", number, 1, static_cast<int>(d.IPoints.size()) - 1);
            TIndPoint& p = d.IPoints[number];
            p.flg = true;
            v.Num("x", p.x);
            v.Num("y", p.y);
            v.Int("form", p.sta, 0, 4);
        });
    });
}

// The document's fields around the entities and commands; answers its encoding.
FileEncoding ReadDrawing(FillVisitor& v, TJGdata& d) {
    FileEncoding e;
    v.Object("", [&] {
        if (v.Word("format") != "lumo-drawing")
            throw InputError(v.PointerOf("format"), "not \"lumo-drawing\"");
        int version = 0;
        // The range 1 to 1 means only version 1 is read.
        v.Int("formatVersion", version, 1, 1);
        e = ReadEncoding(v);
        // When AnswerIn refuses the encoding, the error points at encoding/name.
        if (!AnswerIn(e, d))
            throw InputError(v.PointerOf("encoding/name"), "unknown encoding \"" + e.name + "\"");
        VisitDrawing(v, d);
        ReadIndexPoints(v, d);
        // The entities were already stored by ParseFlat's callbacks. "entities" is required, while
        // "commands" is checked only when present.
        v.RequireUnitsOnly("entities");
        if (v.Has("commands")) v.RequireUnitsOnly("commands");
    });
    // Called after the whole object so that an unknown top-level member throws.
    v.RequireAllUsed();
    return e;
}

// Only names differing from target's are sent. Layer l of group g is at g * kLayersPerGroup + l;
// for example, group 1 layer 2 is kLayersPerGroup + 2.
void SendChangedNames(TJGdata& d, const Names& before) {
    for (int g = 0; g < kGroups; ++g) {
        if (d.LGrpName[g] != before.groups[g]) d.S_LGrpName(g, d.LGrpName[g]);
        for (int l = 0; l < kLayersPerGroup; ++l) {
            const int i = g * kLayersPerGroup + l;
            if (d.LayName[i] != before.layers[i]) d.S_LayName(g, l, d.LayName[i]);
        }
    }
}

}  // namespace

bool WriteAnswer(std::istream& json, const std::u16string& target, std::ostream& notes) {
    TJGdata d;
    StoreCounts counts;
    RememberedAttributes remembered;
    std::vector<FlatObject> commands;
    FlatObject top;
    BlockInput input(json);
    // Commands get no fast path (the callback returns null), so each one arrives whole as a
    // FlatObject and is kept for after the replay.
    ParseFlat(
        input, {"entities", "commands"}, top,
        [&](std::string_view array, FlatObject& o) {
            if (array == "entities")
                StoreEntity(o, d, counts);
            else
                commands.push_back(o);
        },
        [&](std::string_view array, const char* at, const char* end) {
            return array == "entities" ? StoreEntityInOrder(at, end, d, counts, remembered)
                                       : nullptr;
        });
    FillVisitor v(top);
    const FileEncoding encoding = ReadDrawing(v, d);

    // Target is read only now, with the document's code page, once every input check has passed.
    const Names before = NamesIn(target, encoding.codePage);
    d.S_Init();
    SendChangedNames(d, before);
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    // Returns before SaveTempFile, so target stays untouched.
    if (d.LastReplayAborted()) {
        notes << "lumo-json: Escape was held: the replay stopped and nothing was written\n";
        return false;
    }
    // Commands run after the replay, in document order.
    for (FlatObject& c : commands)
        RunCommand(c, d);
    NoteUnwritten(d, counts, notes);
    // The note on replaced characters is written only when the save succeeded.
    if (!d.SaveTempFile(target)) return false;
    if (d.ReplacedChars() > 0)
        notes << "lumo-json: " << d.ReplacedChars()
              << " characters the answer's encoding lacks were replaced\n";
    return true;
}

}  // namespace lumojson
