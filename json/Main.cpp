// lumo-json: the drawing of an exchange file as JSON (read), and a JSON document back to the host
// as its answer (write), for tools in any language.
//   lumo-json read [FILE] [-o OUT] [--code-page N]
//   lumo-json write [IN.json] [--to FILE]
// FILE defaults to JWC_TEMP.TXT beside the executable; OUT and IN.json to the standard streams.
// Exit codes: 0 done, 1 bad input (the place on stderr), 2 a file that could not be read or
// replaced, others for a wrong command line.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "BlockInput.h"
#include "CLI/CLI.hpp"
#include "FileEncoding.h"
#include "FlatJson.h"
#include "ReadDrawing.h"
#include "WriteAnswer.h"
#include "lumo/Exchange.h"
#include "lumo/Platform.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int kBadInput = 1;
constexpr int kFileFailed = 2;

std::u16string PathOr(const std::string& utf8, const std::u16string& fallback) {
    return utf8.empty() ? fallback : platform::DecodeUtf8(utf8);
}

int Fail(int code, const std::string& message) {
    std::cerr << "lumo-json: " << message << '\n';
    return code;
}

int Read(const std::string& file, const std::string& out, std::optional<int> codePage) {
    const std::u16string path = PathOr(file, platform::ExchangeFilePath());
    TJGdata d;
    if (codePage) d.FileCodePage = *codePage;
    if (!d.OpenTempFile(path))
        return Fail(kFileFailed, "cannot read " + platform::EncodeUtf8(path));
    const lumojson::FileEncoding encoding = lumojson::EncodingOf(path, d);
    if (out.empty()) {
        lumojson::WriteDocument(d, encoding, std::cout);
        std::cout.flush();
        return std::cout ? 0 : Fail(kFileFailed, "cannot write the standard output");
    }
    std::ofstream o(std::filesystem::path(platform::DecodeUtf8(out)), std::ios::binary);
    if (o) lumojson::WriteDocument(d, encoding, o);
    o.close();
    return o ? 0 : Fail(kFileFailed, "cannot write " + out);
}

int Write(const std::string& in, const std::string& to) {
    const std::string source = in.empty() ? "the standard input" : in;
    std::ifstream file;
    if (!in.empty()) {
        const std::filesystem::path path(platform::DecodeUtf8(in));
        std::error_code error;
        if (!std::filesystem::is_directory(path, error)) file.open(path, std::ios::binary);
        if (!file.is_open()) return Fail(kFileFailed, "cannot read " + source);
    }
    const std::u16string target = PathOr(to, platform::ExchangeFilePath());
    try {
        if (!lumojson::WriteAnswer(in.empty() ? std::cin : file, target, std::cerr))
            return Fail(kFileFailed, "cannot replace " + platform::EncodeUtf8(target));
    } catch (const lumojson::InputError& e) {
        return Fail(kBadInput, (in.empty() ? "stdin" : in) + ": " + e.what());
    } catch (const lumojson::InputUnreadable&) {
        return Fail(kFileFailed, "cannot read " + source);
    }
    return 0;
}

int Run(std::vector<std::string> args) {
    CLI::App app{"The drawing of an exchange file as JSON, and JSON back to the host."};
    app.name("lumo-json");
    app.require_subcommand(1);
    // Paths, not options: a Unix path under Wine starts with "/" too.
    app.allow_windows_style_options(false);
    std::string file, out, in, to;
    std::optional<int> codePage;
    CLI::App* read = app.add_subcommand("read", "Writes the drawing as JSON");
    read->add_option("FILE", file, "The exchange file (default: JWC_TEMP.TXT beside lumo-json)");
    read->add_option("-o,--output", out, "The JSON file (default: the standard output)");
    read->add_option("--code-page", codePage, "The code page of a file without byte-order mark")
        ->check(CLI::Range(0, 65535));
    CLI::App* write = app.add_subcommand("write", "Answers the host with a JSON document");
    write->add_option("IN", in, "The JSON document (default: the standard input)");
    write->add_option("--to", to, "The file to replace (default: JWC_TEMP.TXT beside lumo-json)");
    try {
        std::reverse(args.begin(), args.end());
        app.parse(args);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return read->parsed() ? Read(file, out, codePage) : Write(in, to);
}

}  // namespace

#ifdef _WIN32
// wmain: the arguments come from Windows in UTF-16, whatever the code page.
int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring_view a(argv[i]);
        args.push_back(platform::EncodeUtf8(std::u16string(a.begin(), a.end())));
    }
    return Run(std::move(args));
}
#else
int main(int argc, char** argv) {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
