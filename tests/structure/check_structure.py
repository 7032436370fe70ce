#!/usr/bin/env python3
"""Checks every #include of the source tree against the layer table in docs/layers.md, that every
class-wide field of the game is defined through ClassWide (so one reset puts it back), that game and
content code reach the engine through their components rather than the global one, and with
--clang-format the formatting of every C++ file. Prints one line per fault and exits non-zero."""

import argparse
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_table():
    """{layer: (layers it sees, outside headers it may use)} from the table's rows."""
    table = ROOT / "docs" / "layers.md"
    layers = {}
    for line in table.read_text().splitlines():
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if not line.startswith("|") or len(cells) != 3 or cells[0] == "Layer" or cells[0].startswith("-"):
            continue
        sees = {name.strip() for name in cells[1].split(",")}
        outside = {name.strip() for name in cells[2].split(",")}
        layers[cells[0]] = (sees, outside)
    if not layers:
        sys.exit(f"{table}: no layer table found")
    return layers


def sources(layers):
    for layer in sorted(layers):
        for path in sorted((ROOT / layer).rglob("*")):
            if path.suffix in SUFFIXES and path.is_file():
                yield layer, path


def outside_allowed(name, outside):
    if "any" in outside:
        return True
    if "standard library" in outside and "." not in name and "/" not in name:
        return True
    return any(prefix.endswith("/") and name.startswith(prefix) for prefix in outside)


def included_layer(path, name):
    """The layer a quoted include reaches: beside the including file first, as the compiler looks."""
    beside = (path.parent / name).resolve()
    if beside.is_file() and beside.is_relative_to(ROOT):
        return beside.relative_to(ROOT).parts[0]
    return name.split("/")[0]


def include_faults(layers):
    for layer, path in sources(layers):
        sees, outside = layers[layer]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = f"{path.relative_to(ROOT)}:{number}"
            if quote == "<":
                if not outside_allowed(name, outside):
                    yield f"{where}: includes <{name}>; {layer}/ may use only {', '.join(sorted(outside))} (docs/layers.md)"
            else:
                target = included_layer(path, name)
                if target not in sees:
                    yield f'{where}: includes "{name}"; {layer}/ sees only {", ".join(sorted(sees))} (docs/layers.md)'


# A static data member: `static [inline] TYPE NAME [= INIT];`, not a constant and not a function.
STATIC_FIELD = re.compile(r"^\s*static\s+(?!constexpr\b|const\b).*?\b(?P<name>\w+)\s*(=.*)?;\s*(//.*)?$")


def without_template_arguments(text):
    while re.search(r"<[^<>]*>", text):
        text = re.sub(r"<[^<>]*>", "", text)
    return text


CLASS = re.compile(r"^(?:class|struct)\s+(?P<name>\w+)\b[^;]*$")


def class_wide_faults():
    """Every class-wide field of the game registers its reset in its definition in a .cpp file
    (`T C::name = ClassWide(name...)`); an in-class `static inline` field cannot, so it is a fault."""
    game = ROOT / "game"
    definitions = "\n".join(path.read_text() for path in sorted(game.rglob("*.cpp")))
    for path in sorted(game.rglob("*.h")):
        owner = None
        for number, line in enumerate(path.read_text().splitlines(), 1):
            declared = CLASS.match(line)
            owner = declared["name"] if declared else owner
            match = STATIC_FIELD.match(line)
            if not match or "(" in without_template_arguments(line[: match.start("name")]):
                continue  # a parameter with a default value, not a field
            name = match["name"]
            registered = re.search(rf"\b{owner}::{name} = ClassWide\({name}\b", definitions)
            if not registered:
                yield (f"{path.relative_to(ROOT)}:{number}: class-wide field {name} is not defined through ClassWide in a .cpp "
                       "file, so ResetGameClassState cannot put it back (game/GameClassState.h)")


# Outside runtime/ the engine is reached through a component or a parameter: a global that may be
# null, or the wrong engine when a test runs two, is no way for game code to find it.
ENGINE_GLOBAL = re.compile(r"\bEngine::(?P<call>Current|TryCurrent)\(\)")


def engine_global_faults():
    for layer in ("game", "content"):
        for path in sorted((ROOT / layer).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file():
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                found = ENGINE_GLOBAL.search(line.split("//")[0])
                if found:
                    yield (f"{path.relative_to(ROOT)}:{number}: calls Engine::{found['call']}(); {layer}/ reaches the "
                           "engine through its component (gameObject().engine())")


# Tags are spelled once, in platform/tags.h; everywhere else a mistyped literal would only show as a
# contact or look-up that silently never matches. Tests spell the texts on purpose and are left out.
TAG_LITERAL = re.compile(r'\b(?:(?:SetTag|CompareTag|FindWithTag|FindObjectsWithTag)\(\s*|\w*[Tt]ag\s*=\s*)"')
TAG_HOME = "platform/tags.h"


def tag_literal_faults():
    for layer in ("platform", "game", "content", "runtime", "backends", "app", "bench", "fuzz"):
        for path in sorted((ROOT / layer).rglob("*")):
            if path.suffix not in SUFFIXES or not path.is_file() or path.relative_to(ROOT).as_posix() == TAG_HOME:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                if TAG_LITERAL.search(line.split("//")[0]):
                    yield f"{path.relative_to(ROOT)}:{number}: spells a tag as a literal; name its constant in {TAG_HOME}"


def format_faults(layers, clang_format):
    files = [str(path) for _, path in sources(layers)]
    try:
        result = subprocess.run([clang_format, "--dry-run", "-Werror", *files], cwd=ROOT, capture_output=True, text=True)
    except FileNotFoundError:
        yield f"{clang_format}: not found (scripts/install-deps installs clang-format)"
        return
    if result.returncode != 0:
        yield result.stderr.strip() or f"{clang_format} failed with code {result.returncode}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--clang-format", metavar="PROGRAM", help="also check the formatting with this clang-format")
    parser.add_argument("--stamp", metavar="FILE", help="touch FILE when every check passes")
    parser.add_argument("--root", metavar="DIR", help="check this tree instead of the one holding the script")
    args = parser.parse_args()
    if args.root:
        global ROOT
        ROOT = pathlib.Path(args.root).resolve()

    layers = read_table()
    faults = list(include_faults(layers)) + list(class_wide_faults()) + list(engine_global_faults()) + list(tag_literal_faults())
    if args.clang_format:
        faults += format_faults(layers, args.clang_format)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    if args.stamp:
        pathlib.Path(args.stamp).touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
