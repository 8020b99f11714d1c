#!/usr/bin/env python3
"""Numbers the texts of one layer "No.1", "No.2", ... from left to right, and deletes the
points of the drawing. A filter between the two halves of lumo-json, standard library only:

    lumo-json read | python3 number_texts.py GROUP LAYER | lumo-json write

GROUP and LAYER are hexadecimal digits 0 to F, as the host shows them.
"""
import json
import sys


def number_texts(drawing, group, layer):
    """Renames the texts of the layer in the order of their x (then y) and drops the points."""
    entities = [e for e in drawing["entities"] if e["kind"] != "point"]
    texts = [e for e in entities
             if e["kind"] == "text"
             and e["attributes"]["layerGroup"] == group
             and e["attributes"]["layer"] == layer]
    texts.sort(key=lambda e: (e["x"], e["y"]))
    for number, text in enumerate(texts, start=1):
        text["text"] = f"No.{number}"
    drawing["entities"] = entities


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: number_texts.py GROUP LAYER")
    group, layer = (int(a, 16) for a in sys.argv[1:])
    drawing = json.load(sys.stdin)
    number_texts(drawing, group, layer)
    json.dump(drawing, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
