// Seams for tests and benchmarks: they replace an operating-system answer until reset. They are
// compiled into lumo_platform, but this header is not installed: tools have no use for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::testing {

// Pins the ANSI code page (932, 65001, 1252, ...); 0 returns to the system's. A code page the
// system does not know behaves as ASCII.
void PinAnsiCodePage(int codePage);
// Replaces the Escape-key query; an empty function returns to the system's.
void SetEscKeyQuery(std::function<bool()> query);
// Makes every following WriteWholeFile or ReplaceFileWhole that has more than this many bytes to
// write fail after writing this many (as on a full medium): the file written keeps them and the
// call answers False. -1 turns it off.
void FailWritesAfter(std::int64_t bytes);
// Makes the next count calls of WriteWholeFile or ReplaceFileWhole fail without opening the file,
// as when another process holds it open; 0 turns it off.
void RefuseWrites(int count);
// Makes every following read from a file fail that would reach past this many of its bytes (as
// on a failing medium); -1 turns it off.
void FailReadsAfter(std::int64_t bytes);
// Sets the block size ReadLines reads in (to put block ends where a test wants them); 0 returns
// to the usual size.
void SetReadBlockBytes(std::size_t bytes);

}  // namespace platform::testing
