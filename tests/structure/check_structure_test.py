#!/usr/bin/env python3
"""The structure check on a small tree of its own: the faults it must name, and the files it must
let through."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = pathlib.Path(__file__).resolve().parent
CHECK = HERE / "check_structure.py"
LAYERS = HERE.parents[1] / "docs" / "layers.md"

CLEAN = {
    "game/battle/Hud.h": "#pragma once\n#include <vector>\n#include \"platform/engine.h\"\n"
    "class Hud {\n public:\n  static Hud* instance;\n  static constexpr int kLimit = 3;\n"
    "  static void Show(int times = 1);\n};\n",
    "game/battle/Hud.cpp": "#include \"game/battle/Hud.h\"\n#include \"game/GameClassState.h\"\n"
    "Hud* Hud::instance = ClassWide(instance);\n"
    "// Not Engine::Current() nor Engine::TryCurrent(): the hud's own engine.\n"
    "void Hud::Show(int) { Use(instance->gameObject().engine()); }\n",
    "content/scenes/Arena.cpp": "#include \"content/scenes/Arena.h\"\n#include \"game/battle/Hud.h\"\n",
    "runtime/tween/Easing.cpp": "#include <tweeny/easing.h>\n#include \"runtime/tween/Easing.h\"\n",
    "backends/prefs_sqlite/Store.cpp": "#include <sqlite3.h>\n#include \"runtime/prefs/Table.h\"\n",
}


class StructureCheckTest(unittest.TestCase):
    def setUp(self):
        self.root = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.root)
        (self.root / "docs").mkdir()
        shutil.copy(LAYERS, self.root / "docs" / "layers.md")
        for name, text in CLEAN.items():
            self.write(name, text)

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)

    def check(self):
        result = subprocess.run([sys.executable, str(CHECK), "--root", str(self.root)], capture_output=True, text=True)
        return result.returncode, result.stderr

    def test_a_tree_within_its_layers_passes(self):
        self.assertEqual(self.check(), (0, ""))

    def test_each_fault_is_named_with_its_file_line_and_include(self):
        cases = [
            ("game/battle/Probe.cpp", "#include <vector>\n#include <sqlite3.h>\n",
             "game/battle/Probe.cpp:2: includes <sqlite3.h>"),
            ("game/battle/Probe.cpp", "#include \"runtime/tween/TweenSystem.h\"\n",
             "game/battle/Probe.cpp:1: includes \"runtime/tween/TweenSystem.h\""),
            ("game/battle/Probe.cpp", "#include \"../../backends/prefs_sqlite/Store.h\"\n",
             "game/battle/Probe.cpp:1: includes \"../../backends/prefs_sqlite/Store.h\""),
            ("content/scenes/Probe.cpp", "#include \"runtime/tween/TweenSystem.h\"\n",
             "content/scenes/Probe.cpp:1: includes \"runtime/tween/TweenSystem.h\""),
            ("platform/probe.h", "#include \"game/battle/Hud.h\"\n", "platform/probe.h:1: includes \"game/battle/Hud.h\""),
            ("runtime/core/Probe.cpp", "#include <curl/curl.h>\n", "runtime/core/Probe.cpp:1: includes <curl/curl.h>"),
            ("game/battle/Hud.cpp", "#include \"game/battle/Hud.h\"\nHud* Hud::instance = nullptr;\n",
             "game/battle/Hud.h:6: class-wide field instance is not defined through ClassWide"),
            ("game/battle/Feed.h", "class Feed {\n  static inline int count = 0;\n};\n",
             "game/battle/Feed.h:2: class-wide field count is not defined through ClassWide"),
            ("game/battle/Probe.cpp", "#include \"platform/engine.h\"\nvoid Probe() { Engine::Current().Step(); }\n",
             "game/battle/Probe.cpp:2: calls Engine::Current()"),
            ("content/scenes/Arena.cpp", "void Build() {\n  auto& e = tf::Engine::Current();\n}\n",
             "content/scenes/Arena.cpp:2: calls Engine::Current()"),
            ("game/battle/Probe.cpp", "void Probe() {\n  if (Engine* e = Engine::TryCurrent()) e->Step();\n}\n",
             "game/battle/Probe.cpp:2: calls Engine::TryCurrent()"),
            ("content/scenes/Arena.cpp", "void Build() { tf::Engine::TryCurrent()->Step(); }\n",
             "content/scenes/Arena.cpp:1: calls Engine::TryCurrent()"),
            ("runtime/vehicles/Chase.cpp", "bool Near(Object& o) { return o.CompareTag(\"PlayerCar\"); }\n",
             "runtime/vehicles/Chase.cpp:1: spells a tag as a literal"),
            ("platform/chase.h", "struct Chase {\n  std::string targetTag = \"PlayerCar\";\n};\n",
             "platform/chase.h:2: spells a tag as a literal"),
        ]
        for name, text, fault in cases:
            with self.subTest(fault=fault):
                original = (self.root / name).read_text() if (self.root / name).exists() else None
                self.write(name, text)
                code, errors = self.check()
                self.assertEqual(code, 1)
                self.assertIn(fault, errors)
                if original is None:
                    (self.root / name).unlink()
                else:
                    self.write(name, original)


if __name__ == "__main__":
    unittest.main()
