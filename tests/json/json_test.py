#!/usr/bin/env python3
"""lumo-json against the library itself.

- Every drawing read and written back unchanged answers the lines S_EntAllp gives for it (the
  reference program), and what read writes validates against the schema.
- Numbers come out exact, in their shortest text.
- Changed names and further commands reach the answer through the library's calls.
- Bad input names its place on stderr, exits with 1 and leaves the target byte for byte.

    json_test.py --tool EXE --reference EXE --schema FILE --work DIR [--emulator CMD]
                 DRAWING[:CODE_PAGE] ...
"""
import argparse
import copy
import json
import os
import random
import shutil
import subprocess
import sys

import jsonschema

ARGS = None
FAILURES = []


def run(program, *args, stdin=None):
    command = ARGS.emulator + [program] + [str(a) for a in args]
    return subprocess.run(command, input=stdin, capture_output=True, cwd=ARGS.work, check=False)


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAIL:", what, file=sys.stderr)


def work_file(name, content=None, source=None):
    path = os.path.join(ARGS.work, name)
    if source:
        shutil.copyfile(source, path)
    elif content is not None:
        with open(path, "wb") as f:
            f.write(content)
    return path


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def read_document(drawing, code_page=None):
    extra = ["--code-page", code_page] if code_page else []
    r = run(ARGS.tool, "read", drawing, *extra)
    check(r.returncode == 0, f"read {drawing}: {r.stderr.decode(errors='replace')}")
    return r.stdout


def write_document(document_bytes, target):
    path = work_file("in.json", document_bytes)
    return run(ARGS.tool, "write", path, "--to", target)


# What write says it could not carry, for the drawings that have such entities.
ROUND_TRIP_NOTES = [
    "lumo-json: 1 entries: block insert, not written: no command carries it",
    "lumo-json: 1 entries: nothing to draw (no length, radius, text or direction), not written",
    "lumo-json: 1 entries: index-point reference dropped",
]
FONT_NOTE = ["lumo-json: 1 entries: text written with a font the drawing did not name"]
NOTES = {
    "roundtrip_drawing_cp932.txt": ROUND_TRIP_NOTES,
    "roundtrip_drawing_utf8.txt": ROUND_TRIP_NOTES,
    "JWC_TEMP.TXT": FONT_NOTE,
    "JWC_TEMP_UTF8.TXT": FONT_NOTE,
}


def test_round_trips(schema):
    validator = jsonschema.Draft202012Validator(schema)
    for item in ARGS.drawings:
        source, _, code_page = item.partition(":")
        name = os.path.basename(source)
        expected = work_file("expected.txt", source=source)
        reference = run(ARGS.reference, expected, expected, *([code_page] if code_page else []))
        check(reference.returncode == 0, f"{name}: the reference failed")
        text = read_document(work_file("answer.txt", source=source), code_page)
        document = json.loads(text)
        errors = [e.message for e in validator.iter_errors(document)]
        check(not errors, f"{name}: the document breaks the schema: {errors[:3]}")
        # The document as read wrote it, and as other tools write the same: members in another
        # order, blanks, escape sequences.
        forms = [
            ("as read", text),
            ("members sorted, indented",
             json.dumps(document, sort_keys=True, indent=1, ensure_ascii=False).encode()),
            ("non-ASCII escaped", json.dumps(document).encode()),
        ]
        for form, document_bytes in forms:
            target = work_file("answer.txt", source=source)
            r = write_document(document_bytes, target)
            notes = r.stderr.decode(errors="replace").splitlines()
            check(r.returncode == 0, f"{name} ({form}): write: {notes}")
            check(notes == NOTES.get(name, []), f"{name} ({form}): write said {notes}")
            check(read_bytes(target) == read_bytes(expected),
                  f"{name} ({form}): the answer differs from S_EntAllp's")


def test_exact_numbers():
    numbers = ["0.1", "0.30000000000000004", "1e-300", "123456789.12345678", "-2.5e+20"]
    target = work_file("numbers.txt", ("\r\n".join(
        ["lg0", "ly0", " ".join(numbers[:4]), f"0 0 {numbers[4]} 1"]) + "\r\n").encode())
    text = read_document(target).decode()
    lines = [e for e in json.loads(text)["entities"] if e["kind"] == "line"]
    got = [lines[0][k] for k in ("x1", "y1", "x2", "y2")] + [lines[1]["x2"]]
    check(got == [float(n) for n in numbers], f"numbers read back as {got}")
    for n in numbers:
        check(repr(float(n)) in text, f"{n} is not written as {repr(float(n))}")

    # Many numbers, more than read keeps the texts of, with every fourth one repeated from
    # earlier lines: each reads back as the number of the drawing's text.
    rng = random.Random(4)
    texts = []
    for i in range(4000):
        if i % 4 == 3:
            texts.append(texts[rng.randrange(len(texts))])
        else:
            texts.append("%.15g" % (rng.uniform(-1, 1) * 10 ** rng.randint(-3, 12)))
    rows = [" ".join(texts[i:i + 4]) for i in range(0, len(texts), 4)]
    target = work_file("numbers.txt", "\r\n".join(["lg0", "ly0", *rows, ""]).encode())
    lines = [e for e in json.loads(read_document(target))["entities"] if e["kind"] == "line"]
    got = [line[k] for line in lines for k in ("x1", "y1", "x2", "y2")]
    check(got == [float(t) for t in texts], "many numbers do not read back as the drawing's")


def test_names_and_commands():
    # UTF-8, so that the answer's bytes do not depend on the system's code page.
    target = work_file("layers.txt", b"\xEF\xBB\xBF" + read_bytes(ARGS.layers))
    document = json.loads(read_document(target))
    document["layerGroups"][1]["name"] = "Labels 2"
    document["layerGroups"][0]["layers"][1]["name"] = "Notes \"old\""
    document["entities"] = []
    document["commands"] = [
        {"command": "S_LGrp", "lgrp": 2},
        {"command": "S_Lay", "lay": 10},
        {"command": "S_Col", "col": 5, "mode": 0},
        {"command": "S_Line", "x1": 0, "y1": 0, "x2": 10.5, "y2": 0},
        {"command": "S_Text", "no": 0, "x1": 1, "y1": 2, "x2": 1, "y2": 0, "m": "壁"},
    ]
    r = write_document(json.dumps(document).encode(), target)
    check(r.returncode == 0, f"names and commands: {r.stderr.decode(errors='replace')}")
    expected = ["lg0", "ly1", 'lyn"Notes "old"', "lg1", "lgnLabels 2",  # the changed names
                "lg0", "ly0",  # the replay's end: the host's layer group and layer again
                "lg2", "lyA", "lc5", "0 0 10.5 0", 'ch 1 2 1 0 "壁', ""]
    answer = read_bytes(target).decode("utf-8-sig", errors="replace").split("\r\n")
    check(answer == expected, f"names and commands were answered as {answer}")


def test_standard_input():
    """write reads the document from its standard input when given no file (native only: Wine's
    runner gives a program no standard input)."""
    if ARGS.emulator:
        return
    target = work_file("stdin.txt", source=ARGS.layers)
    expected = work_file("stdin-expected.txt", source=ARGS.layers)
    run(ARGS.reference, expected, expected)
    r = run(ARGS.tool, "write", "--to", target, stdin=read_document(target))
    check(r.returncode == 0 and read_bytes(target) == read_bytes(expected),
          "write from the standard input differs from S_EntAllp's answer")


def mutated(document, change):
    d = copy.deepcopy(document)
    change(d)
    return json.dumps(d).encode()


def test_bad_input():
    target = work_file("bad.txt", source=ARGS.layers)
    base = json.loads(read_document(target))
    original = read_bytes(target)
    text = json.dumps(base).encode()

    def entity(i, key, value):
        return lambda d: d["entities"][i].__setitem__(key, value)

    def renamed(i, old, new):
        """Entity i's member old renamed new, in its place."""
        def change(d):
            d["entities"][i] = {new if k == old else k: v for k, v in d["entities"][i].items()}
        return change

    cases = [
        ("invalid JSON", b'{"format": ', "line 1, column 12"),
        ("empty input", b"", "line 1, column 1"),
        ("text after the document", text + b" {}", "column"),
        ("invalid UTF-8", text.replace(b'"Base"', b'"Ba\xffe"'), "line 1"),
        ("a number beyond doubles", text.replace(b'"x1": 0,', b'"x1": 1e999,', 1),
         "line 1, column"),
        ("unknown kind", mutated(base, entity(0, "kind", "hexagon")), "/entities/0/kind"),
        ("wrong type", mutated(base, entity(1, "radius", "10")), "/entities/1/radius"),
        ("unknown field", mutated(base, entity(0, "colour", 1)), "/entities/0/colour"),
        ("a member name one letter off",
         mutated(base, renamed(0, "polylineRun", "polylineRuN")), "/entities/0/polylineRun"),
        ("a member name one letter longer", mutated(base, renamed(0, "x1", "x12")),
         "/entities/0/x1"),
        ("missing field", mutated(base, lambda d: d["entities"][2]["attributes"].pop("layer")),
         "/entities/2/attributes/layer"),
        ("layer group out of range",
         mutated(base, lambda d: d["entities"][0]["attributes"].__setitem__("layerGroup", 16)),
         "/entities/0/attributes/layerGroup"),
        ("integer beyond 32 bits",
         mutated(base, lambda d: d["entities"][0]["attributes"].__setitem__("marks", 2**31)),
         "/entities/0/attributes/marks"),
        ("a fraction for an integer",
         mutated(base, lambda d: d["current"].__setitem__("colour", 1.5)), "/current/colour"),
        ("unknown command",
         mutated(base, lambda d: d.__setitem__("commands", [{"command": "S_Nope"}])),
         "/commands/0/command"),
        ("a command without an argument",
         mutated(base, lambda d: d.__setitem__("commands", [{"command": "S_Line", "x1": 0}])),
         "/commands/0/y1"),
        ("a command with an unknown argument",
         mutated(base, lambda d: d.__setitem__("commands", [{"command": "S_Area", "x": 0}])),
         "/commands/0/x"),
        ("fifteen layer groups", mutated(base, lambda d: d["layerGroups"].pop()), "/layerGroups"),
        ("no entities", mutated(base, lambda d: d.pop("entities")), "/entities"),
        ("an entity that is no object",
         mutated(base, lambda d: d["entities"].insert(1, 7)), "/entities/1"),
        ("unknown encoding",
         mutated(base, lambda d: d["encoding"].__setitem__("name", "EBCDIC")), "/encoding/name"),
        ("a document that is an array", b"[]", "/"),
    ]
    # Errors in documents of many lines: their line and column count the text as it came, a
    # column for each character (a tab and a CR too), though strings are decoded where they stand
    # while parsing.
    def error_in(name, document_text, before='"indexPoints": '):
        at = document_text.index(before) + len(before)
        document_text = document_text[:at] + "@" + document_text[at:]
        line = document_text.count("\n", 0, at) + 1
        column = at - document_text.rfind("\n", 0, at)
        cases.append((name, document_text.encode(), f"line {line}, column {column}"))

    escaped = copy.deepcopy(base)
    escaped["layerGroups"][0]["name"] = 'a\n"\\\u00e9\u3042\t'
    error_in("an error after escape sequences", json.dumps(escaped, indent=1))
    error_in("an error after tabs", json.dumps(base, indent="\t"))
    error_in("an error after CRLF line ends", json.dumps(base, indent=1).replace("\n", "\r\n"))
    error_in("an error after a CR within a line",
             json.dumps(base, indent=1).replace('"indexPoints": ', '"indexPoints":\r\t '),
             '"indexPoints":\r\t ')
    for name, document, place in cases:
        r = write_document(document, target)
        message = r.stderr.decode(errors="replace")
        check(r.returncode == 1, f"{name}: exit code {r.returncode}")
        check(place in message, f"{name}: the message does not name {place}: {message}")
        check(read_bytes(target) == original, f"{name}: the target changed")


def test_large_documents():
    """Documents larger than write's block of input: a character and a number cut by the block's
    end, a text larger than the block, and errors far into the document with their line and
    column."""
    block = 1 << 20
    target = work_file("large.txt", b"\xEF\xBB\xBF" + read_bytes(ARGS.layers))
    base = json.loads(read_document(target))
    original = read_bytes(target)
    text_entity = next(e for e in base["entities"] if e["kind"] == "text")

    # A text with an escape sequence, longer than the block, whose "壁" starts one byte before
    # the block's end.
    big = dict(text_entity, text="X")
    document = dict(base, entities=[big])
    at = json.dumps(document, ensure_ascii=False).encode().index(b'"text": "X"') + len('"text": "')
    big["text"] = "a" * (block - 1 - at) + '壁"' + "b" * block
    r = write_document(json.dumps(document, ensure_ascii=False).encode(), target)
    answer = read_bytes(target).decode("utf-8-sig", errors="replace")
    check(r.returncode == 0 and big["text"] in answer,
          f"a text across the block's end: {r.stderr.decode(errors='replace')}")

    # A number across the block's end, after blanks that bring it there, answers as it does
    # without them.
    line = dict(next(e for e in base["entities"] if e["kind"] == "line"), x1=1234.5)
    plain = json.dumps(dict(base, entities=[line])).encode()
    at = plain.index(b'"x1": ') + len('"x1": ')
    padded = plain[:at] + b" " * (block - 3 - at) + plain[at:]
    answers = []
    for document in (plain, padded):
        work_file("large.txt", original)
        r = write_document(document, target)
        check(r.returncode == 0, f"a number across the block's end: {r.stderr.decode()}")
        answers.append(read_bytes(target))
    check(answers[0] == answers[1] and b"1234.5" in answers[0],
          "a number across the block's end is answered otherwise")

    work_file("large.txt", original)
    texts = [dict(text_entity, text="壁と柱 %d" % i) for i in range(3 * block // 400)]
    one_line = json.dumps(dict(base, entities=texts), ensure_ascii=False).encode()
    indented = json.dumps(dict(base, entities=texts), ensure_ascii=False, indent=1).encode()
    # A line break late in the first block, after the place where the reading lets go of the
    # bytes before it, and the error between the two.
    late = one_line.index(b'"attributes"', block - 20000)
    late_break = one_line[:late] + b"\n" + one_line[late:]
    forms = [
        ("one line", one_line, one_line.rindex(b'"marks"')),
        ("indented", indented, indented.rindex(b'"marks"')),
        ("a long first line let go of", late_break, late_break.rindex(b'"marks"', 0, late)),
    ]
    for form, document, at in forms:
        document = document[:at] + b"@" + document[at:]
        before = document[:at].decode()
        line = before.count("\n") + 1
        column = len(before) - before.rfind("\n")
        r = write_document(document, target)
        message = r.stderr.decode(errors="replace")
        check(r.returncode == 1 and f"line {line}, column {column}" in message,
              f"an error far into a document ({form}): {message}")
        check(read_bytes(target) == original, f"an error far into a document ({form}): changed")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--reference", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--layers", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("drawings", nargs="+")
    ARGS = parser.parse_args()
    ARGS.emulator = [a for a in ARGS.emulator.split(";") if a]
    shutil.rmtree(ARGS.work, ignore_errors=True)
    os.makedirs(ARGS.work)
    with open(ARGS.schema, encoding="utf-8") as f:
        schema = json.load(f)
    test_round_trips(schema)
    test_exact_numbers()
    test_names_and_commands()
    test_standard_input()
    test_bad_input()
    test_large_documents()
    if FAILURES:
        sys.exit(f"{len(FAILURES)} checks failed")
    print("lumo-json: all checks passed")


if __name__ == "__main__":
    main()
