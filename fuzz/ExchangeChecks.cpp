/*
 * Checks exchange-file reads and round trips and reports the first fault as text. CheckDrawing
 * runs three checks in a fixed order: the table sizes, then the arrays (which fill a per-kind
 * entity count), then the order list, which is checked against those counts. CheckRead,
 * CheckNamesRead and CheckRoundTrip each first write the input bytes to JWC_TEMP.TXT in the
 * folder. The round trip then reads, replays and saves over that same file, reads it back, saves
 * again and reads a third time. Prefixed tags each fault with the step that found it.
 */
#include "fuzz/ExchangeChecks.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "exchange/EntityKinds.h"
#include "lumo/Exchange.h"
#include "tests/support/ReaderOracle.h"

namespace exchange_checks {
namespace {

namespace fs = std::filesystem;

std::string KindText(int yn) {
    return "kind " + std::to_string(yn);
}

// Tables must keep their fixed sizes: 16 layer groups, 256 layers and 100 index points. The first
// size that differs is returned.
std::string CheckTables(const TJGdata& d) {
    if (d.LGrpName.size() != 16 || d.LGrpStat.size() != 16) return "layer-group tables resized";
    if (d.LayName.size() != 256 || d.LayStat.size() != 256) return "layer tables resized";
    if (d.IPoints.size() != 100) return "index-point table resized";
    return {};
}

// Counts within their arrays, entities on valid layers; fills counts[kind].
std::string CheckArrays(const TJGdata& d, std::vector<int>& counts) {
    std::string fault;
    // The lambda runs for every kind, but once a fault is set it returns at once, so only the
    // first fault survives. A kind's count is stored only when it fits its array.
    lumo::detail::ForEachKind([&](auto kind) {
        using Kind = decltype(kind);
        const auto& items = d.*Kind::items;
        const int count = d.*Kind::count;
        if (!fault.empty()) return;
        // The negative test comes first, so the cast to size_t never turns a negative count into a
        // huge one.
        if (count < 0 || static_cast<std::size_t>(count) > items.size()) {
            fault =
                KindText(Kind::code) + ": count " + std::to_string(count) + " outside its array";
            return;
        }
        counts[Kind::code] = count;
        for (int i = 0; i < count && fault.empty(); ++i) {
            const TEntAttr& att = items[static_cast<std::size_t>(i)].att;
            // Both the layer group and the layer must lie from 0 to 15.
            if (att.LGrp < 0 || att.LGrp > 15 || att.Lay < 0 || att.Lay > 15)
                fault =
                    KindText(Kind::code) + ": entity " + std::to_string(i) + " off the layer table";
        }
    });
    return fault;
}

// Exactly one order entry per entity, each kind's entries in the order the entities were added.
std::string CheckOrderList(const TJGdata& d, const std::vector<int>& counts) {
    if (d.EntN < 0 || static_cast<std::size_t>(d.EntN) > d.EntNo.size())
        return "EntN " + std::to_string(d.EntN) + " outside the order list";
    // next is indexed by kind code, from 1 to kKindCount, and slot 0 is unused. next[yn] is the
    // index the next entry of that kind must carry. For example, entries (kind 2, no 0), (kind 2,
    // no 1), (kind 3, no 0) pass, but a first entry of (kind 2, no 1) fails because next[2] is 0.
    std::vector<int> next(lumo::detail::kKindCount + 1, 0);
    for (int i = 0; i < d.EntN; ++i) {
        const TEntNo& e = d.EntNo[static_cast<std::size_t>(i)];
        if (e.yn < 1 || e.yn > lumo::detail::kKindCount)
            return "order entry " + std::to_string(i) + ": bad kind";
        if (e.no != next[e.yn]++)
            return "order entry " + std::to_string(i) + ": " + KindText(e.yn) + " index " +
                   std::to_string(e.no) + " out of sequence";
    }
    // After the walk, next[yn] is the number of order entries of each kind. It must equal the
    // count from CheckArrays, so a missing or extra entry shows up here.
    for (int yn = 1; yn <= lumo::detail::kKindCount; ++yn) {
        if (next[yn] != counts[yn])
            return KindText(yn) + ": " + std::to_string(counts[yn]) + " entities but " +
                   std::to_string(next[yn]) + " order entries";
    }
    return {};
}

// The whole file is read in binary. A file that cannot be opened gives an empty string, which
// CheckCommandFile rejects because it does not end in CR LF.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, std::string_view bytes) {
    // trunc makes sure a shorter write leaves none of the earlier file's bytes behind.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A whole command file: the byte-order mark when asked, then lines each ended by CR LF, no NUL.
std::string CheckCommandFile(std::string_view bytes, bool byteOrderMark) {
    // These are the UTF-8 byte-order mark bytes. The mark must be present exactly when the
    // drawing's MojiCode, taken as a bool, says so.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kMark) != byteOrderMark)
        return "byte-order mark does not follow the read";
    if (!bytes.ends_with("\r\n")) return "last line not ended by CR LF";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0') return "NUL at byte " + std::to_string(i);
        // Every CR must be followed by LF and every LF must follow a CR, so a bare one anywhere is
        // reported with its offset.
        if (c == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return "CR without LF at byte " + std::to_string(i);
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return "LF without CR at byte " + std::to_string(i);
    }
    return {};
}

// Replays the whole drawing into the command buffer and saves it as file.
std::string ReplayAndSave(TJGdata& d, const fs::path& file) {
    d.S_Init();
    // All arguments are -1, so no overrides are applied. The save overwrites the very file the
    // drawing was read from.
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    if (!d.SaveTempFile(file.u16string())) return "SaveTempFile failed";
    return CheckCommandFile(ReadBytes(file), d.MojiCode);
}

std::string Prefixed(const char* step, const std::string& fault) {
    // An empty fault stays empty, so callers can simply test for emptiness. Otherwise the result
    // reads "step: fault".
    return fault.empty() ? fault : step + (": " + fault);
}

// The kind of every entity in the order list.
std::vector<int> KindsInOrder(const TJGdata& d) {
    std::vector<int> kinds;
    for (int i = 0; i < d.EntN; ++i)
        kinds.push_back(d.EntNo[static_cast<std::size_t>(i)].yn);
    return kinds;
}

// Reads file into d and checks the drawing.
std::string ReadAndCheck(TJGdata& d, const fs::path& file) {
    // The drawing is checked whatever OpenTempFile returns.
    d.OpenTempFile(file.u16string());
    return CheckDrawing(d);
}

}  // namespace

std::string CheckDrawing(const TJGdata& d) {
    if (std::string fault = CheckTables(d); !fault.empty()) return fault;
    std::vector<int> counts(lumo::detail::kKindCount + 1, 0);
    if (std::string fault = CheckArrays(d, counts); !fault.empty()) return fault;
    return CheckOrderList(d, counts);
}

std::string CheckRead(std::string_view bytes, const fs::path& folder) {
    const fs::path file = folder / "JWC_TEMP.TXT";
    WriteBytes(file, bytes);
    TJGdata d;
    if (std::string f = Prefixed("read", ReadAndCheck(d, file)); !f.empty()) return f;
    TJGdata reference;
    // The reference drawing is a separate TJGdata read from the same file, and the first
    // field-by-field difference is reported.
    reader_oracle::OpenTempFileByText(reference, file.u16string());
    return Prefixed("read unlike the reference",
                    reader_oracle::FirstDifference(reader_oracle::DrawingState(d),
                                                   reader_oracle::DrawingState(reference)));
}

std::string CheckNamesRead(std::string_view bytes, const fs::path& folder) {
    const fs::path file = folder / "JWC_TEMP.TXT";
    WriteBytes(file, bytes);
    return Prefixed("names-only read unlike the full read",
                    reader_oracle::NamesReadDifference(file.u16string()));
}

std::string CheckRoundTrip(std::string_view bytes, const fs::path& folder) {
    const fs::path file = folder / "JWC_TEMP.TXT";
    WriteBytes(file, bytes);
    TJGdata first;
    if (std::string f = Prefixed("read", ReadAndCheck(first, file)); !f.empty()) return f;
    if (std::string f = Prefixed("save", ReplayAndSave(first, file)); !f.empty()) return f;

    TJGdata second;
    // Unlike the first read, this read-back must succeed.
    if (!second.OpenTempFile(file.u16string())) return "saved file does not read back";
    if (std::string f = Prefixed("read back", CheckDrawing(second)); !f.empty()) return f;
    if (second.MojiCode != first.MojiCode) return "read back in another encoding";
    // Fewer entities are allowed, because replaying can drop some.
    if (second.EntN > first.EntN) return "read back with more entities than were written";
    if (std::string f = Prefixed("save again", ReplayAndSave(second, file)); !f.empty()) return f;

    TJGdata third;
    if (std::string f = Prefixed("read third", ReadAndCheck(third, file)); !f.empty()) return f;
    // Only the sequence of kinds is compared, since the bytes of the second and third saves may
    // differ.
    if (KindsInOrder(third) != KindsInOrder(second))
        return "a replay of its own output loses or adds entities";
    return {};
}

}  // namespace exchange_checks
