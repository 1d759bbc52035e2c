#!/usr/bin/env python3
"""The include check on scratch trees: quiet while includes go down and every
name has one supplier, and each fault named by file and line: an include
going up, a name two places could supply, a cycle between folders, a cycle
of more than four modules inside one, an include through a macro, a library
linking one above it, a test including a header above its program, a
program linking above its declared layer, a shared test file including
above its layer, a file or a link the build sees and the check would not."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "layercheck.py")


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run(root, *options):
    done = subprocess.run([sys.executable, CHECK, *options, root], capture_output=True, text=True)
    return done.returncode, done.stdout


class ScratchTree(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = self.scratch.name

    def tearDown(self):
        self.scratch.cleanup()

    def write(self, path, text):
        write(self.root, path, text)

    def assertQuiet(self):
        code, out = run(self.root)
        self.assertEqual((code, out), (0, ""))


class LayerCheck(ScratchTree):
    def test_an_upward_include_fails_and_is_named(self):
        self.write("source/container/Vector.h", "#pragma once\n#include <cstdint>\n")
        # Framework includes no container: Hash's include below goes up
        # without closing a cycle between the two folders.
        self.write("source/framework/Framework.h", "#pragma once\n#include <cstdint>\n")
        self.write("game/tumblix/engine/level/Level.cpp",
                   '#include "container/Vector.h"\n#include "framework/Framework.h"\n')
        self.assertQuiet()

        self.write("source/container/Hash.h", '#pragma once\n\n#include "framework/Framework.h"\n')
        self.assertEqual(run(self.root), (1, "source/container/Hash.h:3: includes "
                                          "framework/Framework.h, from a higher layer\n"))

    def test_every_include_form_is_placed(self):
        # Own folder without a folder name, "tumblix/", a relative path,
        # angle brackets naming a project header, spaces after '#'. The
        # scene objects' maker is a header of its own, above its folder.
        self.write("source/world/SceneObjects.h", "#pragma once\n")
        self.write("game/tumblix/engine/records/CellRecord.h", "#pragma once\n")
        self.write("game/tumblix/engine/level/Level.h", "#pragma once\n")
        self.write("game/tumblix/gui/Page.h", "#pragma once\n")
        cases = [
            ("source/world/World.cpp", '#include "SceneObjects.h"\n', "SceneObjects.h"),
            ("game/tumblix/engine/records/Low.cpp", '#include "tumblix/engine/level/Level.h"\n',
             "tumblix/engine/level/Level.h"),
            ("game/tumblix/engine/records/Low.cpp", '#include "../level/Level.h"\n',
             "../level/Level.h"),
            ("game/tumblix/engine/records/Low.cpp", "#include <tumblix/engine/level/Level.h>\n",
             "tumblix/engine/level/Level.h"),
            ("game/tumblix/engine/records/Low.cpp", '#  include "tumblix/gui/Page.h"\n',
             "tumblix/gui/Page.h"),
        ]
        for path, text, name in cases:
            with self.subTest(text=text):
                self.write(path, "#include <vector>\n" + text)
                self.assertEqual(run(self.root),
                                 (1, f"{path}:2: includes {name}, from a higher layer\n"))
                os.remove(os.path.join(self.root, path))
        self.write("game/tumblix/engine/level/Low.cpp",
                   '#include "Level.h"\n#include "../records/CellRecord.h"\n')
        self.assertQuiet()

    def test_a_folder_missing_from_the_table_fails(self):
        self.write("game/tumblix/engine/unknown/Thing.h", "#pragma once\n")
        self.assertEqual(run(self.root), (1, "game/tumblix/engine/unknown/Thing.h:1: "
                                          "folder not in the layer table\n"))


class Namesakes(ScratchTree):
    def test_a_name_two_places_could_supply_fails(self):
        self.write("source/game/Object3D.h", "#pragma once\n")
        self.write("source/gui/Widget.h", "#pragma once\n")
        self.write("tests/include/support/TempFolder.h", "#pragma once\n")
        self.write("tests/include/gamesupport/LevelFileBytes.h", "#pragma once\n")
        # From a test: the engine's folders, the shared test headers, the
        # game's shared test headers.
        self.write("tests/game/engine/level/LevelTest.cpp",
                   '#include "gui/Widget.h"\n#include "support/TempFolder.h"\n'
                   '#include "gamesupport/LevelFileBytes.h"\n#include <gtest/gtest.h>\n')
        self.assertQuiet()
        # The game's shared test headers are no root of the engine's tests.
        self.write("tests/gui/PageTest.cpp", '#include "gamesupport/LevelFileBytes.h"\n')
        self.assertEqual(run(self.root), (1, "tests/gui/PageTest.cpp:1: includes "
                                          "gamesupport/LevelFileBytes.h, which none of its "
                                          "include roots supplies\n"))
        os.remove(os.path.join(self.root, "tests/gui/PageTest.cpp"))

        # A folder "game" beside the test, and the engine's source/game.
        self.write("tests/game/engine/game/Stub.h", "#pragma once\n")
        self.write("tests/game/engine/StubTest.cpp", '#include "game/Stub.h"\n')
        self.assertEqual(run(self.root), (1, "tests/game/engine/StubTest.cpp:1: includes "
                                          "game/Stub.h, which tests/game/engine/ and "
                                          "source/ could both supply\n"))

    def test_a_quoted_name_no_root_supplies_fails(self):
        # tests/ itself is no include root: only its support folder is.
        self.write("tests/framework/FrameworkTestSupport.h", "#pragma once\n")
        self.write("tests/gui/WidgetTest.cpp", '#include "../framework/FrameworkTestSupport.h"\n')
        self.assertQuiet()
        self.write("tests/gui/PageTest.cpp", '#include "framework/FrameworkTestSupport.h"\n')
        self.assertEqual(run(self.root), (1, "tests/gui/PageTest.cpp:1: includes "
                                          "framework/FrameworkTestSupport.h, which none of its "
                                          "include roots supplies\n"))

    def test_a_game_header_that_shadows_an_engine_folder_fails(self):
        self.write("source/gui/Widget.h", "#pragma once\n")
        self.write("game/tumblix/gui/Page.cpp", '#include "gui/Widget.h"\n')
        self.assertQuiet()
        self.write("game/tumblix/gui/gui/Widget.h", "#pragma once\n")
        code, out = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn("game/tumblix/gui/Page.cpp:1: includes gui/Widget.h, which "
                      "game/tumblix/gui/ and source/ could both supply\n", out)

    def test_a_tool_library_shadowing_a_test_header_fails(self):
        self.write("tools/texpack/Shapes.h", "#pragma once\n")
        self.write("tests/texture/Shapes.h", "#pragma once\n")
        self.write("tests/texture/PackTest.cpp", '#include "Shapes.h"\n')
        self.assertEqual(run(self.root), (1, "tests/texture/PackTest.cpp:1: includes Shapes.h, "
                                          "which tests/texture/ and tools/texpack/ could both "
                                          "supply\n"))


class Cycles(ScratchTree):
    def test_a_cycle_between_folders_fails_and_one_inside_a_folder_does_not(self):
        # Ball and BallLooks.cpp are one module; so are Block and Block.cpp.
        self.write("game/tumblix/engine/ball/Ball.h", "#pragma once\n")
        self.write("game/tumblix/engine/ball/BallLooks.cpp",
                   '#include "tumblix/engine/ball/Ball.h"\n#include "Trail.h"\n')
        self.write("game/tumblix/engine/ball/Trail.h", '#pragma once\n#include "Ball.h"\n')
        self.write("game/tumblix/engine/blocks/Block.h",
                   '#pragma once\n#include "tumblix/engine/ball/Ball.h"\n')
        self.assertQuiet()

        self.write("game/tumblix/engine/ball/BallPowers.cpp",
                   '#include "Ball.h"\n\n#include "tumblix/engine/blocks/Block.h"\n')
        code, out = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn("game/tumblix/engine/ball/Ball.h:1: include cycle across engine/ball, "
                      "engine/blocks: engine/ball/Ball, engine/ball/Trail, "
                      "engine/blocks/Block\n"
                      "  game/tumblix/engine/ball/BallPowers.cpp:3: includes "
                      "tumblix/engine/blocks/Block.h\n"
                      "  game/tumblix/engine/blocks/Block.h:2: includes "
                      "tumblix/engine/ball/Ball.h\n", out)


class LargeCycles(ScratchTree):
    def test_a_cycle_of_more_than_four_modules_in_a_folder_fails(self):
        # A hub header of names that every page includes, whose .cpp makes
        # every page: four modules pass, the fifth fails.
        pages = ["PageA", "PageB", "PageC", "PageD"]
        self.write("game/tumblix/gui/Pages.h", "#pragma once\n")
        for page in pages[:3]:
            self.write(f"game/tumblix/gui/{page}.h", "#pragma once\n")
            self.write(f"game/tumblix/gui/{page}.cpp", f'#include "{page}.h"\n#include "Pages.h"\n')
        made = "".join(f'#include "{page}.h"\n' for page in pages[:3])
        self.write("game/tumblix/gui/Pages.cpp", '#include "Pages.h"\n' + made)
        self.assertQuiet()

        self.write("game/tumblix/gui/PageD.h", "#pragma once\n")
        self.write("game/tumblix/gui/PageD.cpp", '#include "PageD.h"\n#include "Pages.h"\n')
        self.write("game/tumblix/gui/Pages.cpp", '#include "Pages.h"\n' + made
                   + '#include "PageD.h"\n')
        self.assertEqual(run(self.root), (1, "game/tumblix/gui/Pages.h:1: include cycle of 5 "
                                          "modules in gui (more than 4), 4 of them including "
                                          "Pages.h: PageA, PageB, PageC, PageD, Pages\n"))

        # The names in a header of their own: only the maker includes the pages.
        self.write("game/tumblix/gui/PageNames.h", "#pragma once\n")
        for page in pages:
            self.write(f"game/tumblix/gui/{page}.cpp",
                       f'#include "{page}.h"\n#include "PageNames.h"\n')
        self.assertQuiet()

    def test_a_cycle_across_folders_counts_only_its_modules_in_one_folder(self):
        # Five modules in a cycle, but two folders: the cycle check names it,
        # this one does not.
        for name in ["A", "B", "C"]:
            self.write(f"game/tumblix/screen/{name}.h", "#pragma once\n")
            self.write(f"game/tumblix/screen/{name}.cpp",
                       f'#include "{name}.h"\n#include "tumblix/gui/Hub.h"\n')
        self.write("game/tumblix/gui/Hub.h", "#pragma once\n")
        self.write("game/tumblix/gui/Hub.cpp", '#include "Hub.h"\n#include "Other.h"\n'
                   + "".join(f'#include "tumblix/screen/{n}.h"\n' for n in ["A", "B", "C"]))
        self.write("game/tumblix/gui/Other.h", '#pragma once\n#include "Hub.h"\n')
        code, out = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn("include cycle across gui, screen", out)
        self.assertNotIn("more than 4", out)


    def test_the_limit_holds_in_the_engines_folders(self):
        # Five modules in a cycle in a folder of the engine, then four.
        names = ["A", "B", "C", "D"]
        self.write("source/particle/Hub.h", "#pragma once\n")
        self.write("source/particle/Hub.cpp", '#include "Hub.h"\n'
                   + "".join(f'#include "{n}.h"\n' for n in names))
        for name in names:
            self.write(f"source/particle/{name}.h", "#pragma once\n")
            self.write(f"source/particle/{name}.cpp", f'#include "{name}.h"\n#include "Hub.h"\n')
        self.assertEqual(run(self.root),
                         (1, "source/particle/Hub.h:1: include cycle of 5 modules in particle "
                          "(more than 4), 4 of them including Hub.h: A, B, C, D, Hub\n"))
        self.write("source/particle/D.cpp", '#include "D.h"\n')
        self.assertQuiet()


class FolderCycles(ScratchTree):
    def test_folders_that_include_each_other_fail(self):
        # Layered in order, as the table has them; the cycle is what fails.
        self.write("source/container/Vector.h", "#pragma once\n")
        self.write("source/xstring/String.h", '#pragma once\n#include "container/Vector.h"\n')
        self.write("source/container/List.h", "#pragma once\n")
        self.assertQuiet()
        self.write("source/container/List.h", '#pragma once\n#include "xstring/String.h"\n')
        code, out = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn("source/container:1: include cycle between folders source/container, "
                      "source/xstring\n"
                      "  source/container/List.h:2: includes xstring/String.h\n"
                      "  source/xstring/String.h:2: includes container/Vector.h\n", out)


class MacroIncludes(ScratchTree):
    def test_an_include_through_a_macro_fails(self):
        self.write("source/container/Vector.h", "#pragma once\n")
        self.write("source/container/Hash.h",
                   '#pragma once\n#define VECTOR "container/Vector.h"\n#include "container/Vector.h"\n')
        self.assertQuiet()
        self.write("source/container/Hash.h",
                   '#pragma once\n#define VECTOR "container/Vector.h"\n#include VECTOR\n')
        self.assertEqual(run(self.root), (1, "source/container/Hash.h:3: includes VECTOR, a "
                                          "macro: name the header itself\n"))


ENGINE_CMAKE = """\
# The engine.
corvane_library(corvane_base DIRS container DEPS Threads::Threads)
corvane_library(corvane_framework DIRS framework
  DEPS corvane_base PkgConfig::SDL1)
corvane_library(corvane_bindings DIRS bindings DEPS corvane_framework)
add_subdirectory(app)
"""
APP_CMAKE = """\
add_executable(corvane main.cpp)
target_link_libraries(corvane PRIVATE corvane_bindings)
"""
GAME_CMAKE = """\
set(ARGS ROOT ${CMAKE_CURRENT_SOURCE_DIR} INCLUDE ${TUMBLIX_INCLUDE_DIR})
corvane_library(tumblix_level ${ARGS} DIRS engine/level DEPS corvane_framework)
add_library(tumblix_engine INTERFACE)
target_link_libraries(tumblix_engine INTERFACE tumblix_level)
corvane_library(tumblix_frontend ${ARGS} DIRS gui DEPS tumblix_engine)
"""
TESTS_CMAKE = """\
function(corvane_test name)
  target_link_libraries(${name} PRIVATE tumblix_frontend)
endfunction()
corvane_test(base_tests LAYER source/threads DIRS container LIBS corvane_base)
corvane_test(game_engine_tests LAYER game/tumblix/engine/application BINDINGS DIRS game/engine
  LIBS tumblix_engine)
"""


class BuildTree(ScratchTree):
    """A scratch tree with the engine's, the game's and the tests' CMake files."""

    def setUp(self):
        super().setUp()
        for path in ("source/container/Vector.cpp", "source/framework/Framework.cpp",
                     "source/bindings/Bindings.cpp", "source/app/main.cpp",
                     "game/tumblix/engine/level/Level.cpp", "game/tumblix/gui/Page.cpp"):
            self.write(path, "")
        for path in ("source/container/Vector.h", "source/framework/Framework.h",
                     "game/tumblix/engine/level/Level.h", "game/tumblix/gui/Page.h"):
            self.write(path, "#pragma once\n")
        self.write("source/CMakeLists.txt", ENGINE_CMAKE)
        self.write("source/app/CMakeLists.txt", APP_CMAKE)
        self.write("game/tumblix/CMakeLists.txt", GAME_CMAKE)
        self.write("tests/CMakeLists.txt", TESTS_CMAKE)


class Builds(BuildTree):
    def test_a_library_linking_one_of_a_higher_layer_fails(self):
        self.assertQuiet()
        cases = [
            ("source/CMakeLists.txt", ENGINE_CMAKE.replace("Threads::Threads", "corvane_framework"),
             "source/CMakeLists.txt:2: corvane_base links corvane_framework, from a higher layer\n"),
            ("source/CMakeLists.txt", ENGINE_CMAKE.replace(
                "  DEPS corvane_base", "  DEPS corvane_base corvane_bindings"),
             "source/CMakeLists.txt:4: corvane_framework links corvane_bindings, "
             "from a higher layer\n"),
            # Through an interface library, which takes the layer of what it links.
            ("source/CMakeLists.txt", ENGINE_CMAKE.replace(
                "DEPS corvane_framework)", "DEPS corvane_framework tumblix_engine)"),
             "source/CMakeLists.txt:5: corvane_bindings links tumblix_engine, "
             "from a higher layer\n"),
            ("source/app/CMakeLists.txt", APP_CMAKE + "target_link_libraries(corvane_base "
             "PUBLIC tumblix_frontend)\n",
             "source/app/CMakeLists.txt:3: corvane_base links tumblix_frontend, "
             "from a higher layer\n"),
        ]
        for path, text, fault in cases:
            with self.subTest(fault=fault):
                with open(os.path.join(self.root, path), encoding="utf-8") as f:
                    was = f.read()
                self.write(path, text)
                self.assertEqual(run(self.root), (1, fault))
                self.write(path, was)
        self.assertQuiet()

    def test_a_test_including_a_header_above_its_program_fails(self):
        self.write("tests/container/VectorTest.cpp", '#include "container/Vector.h"\n')
        # The engine tests link the level, and the bindings for their main.
        self.write("tests/game/engine/LevelTest.cpp",
                   '#include "tumblix/engine/level/Level.h"\n#include "framework/Framework.h"\n')
        self.write("tests/game/engine/Helper.h", '#pragma once\n#include "container/Vector.h"\n')
        self.assertQuiet()

        self.write("tests/game/engine/Helper.h",
                   '#pragma once\n#include "container/Vector.h"\n#include "tumblix/gui/Page.h"\n')
        self.assertEqual(run(self.root), (1, "tests/game/engine/Helper.h:3: includes "
                                          "tumblix/gui/Page.h, above the layer of "
                                          "game_engine_tests\n"))
        self.write("tests/game/engine/Helper.h", "#pragma once\n")
        self.write("tests/container/VectorTest.cpp",
                   '#include "container/Vector.h"\n#include "framework/Framework.h"\n')
        self.assertEqual(run(self.root), (1, "tests/container/VectorTest.cpp:2: includes "
                                          "framework/Framework.h, above the layer of "
                                          "base_tests\n"))


class ProgramLayers(BuildTree):
    def test_a_program_links_nothing_above_its_declared_layer(self):
        self.write("tests/game/engine/LevelTest.cpp", '#include "tumblix/engine/level/Level.h"\n')
        self.assertQuiet()
        # Linking the front end raises nothing: the link and the include
        # it would allow both fail.
        self.write("tests/CMakeLists.txt", TESTS_CMAKE.replace(
            "  LIBS tumblix_engine)", "  LIBS tumblix_engine tumblix_frontend)"))
        self.write("tests/game/engine/LevelTest.cpp", '#include "tumblix/engine/level/Level.h"\n'
                   '#include "tumblix/gui/Page.h"\n')
        self.assertEqual(run(self.root), (1, "tests/CMakeLists.txt:6: game_engine_tests links "
                                          "tumblix_frontend, above its declared layer "
                                          "game/tumblix/engine/application\n"
                                          "tests/game/engine/LevelTest.cpp:2: includes "
                                          "tumblix/gui/Page.h, above the layer of "
                                          "game_engine_tests\n"))

    def test_a_program_declares_its_layer(self):
        self.write("tests/CMakeLists.txt", TESTS_CMAKE.replace(" LAYER source/threads", ""))
        self.assertEqual(run(self.root), (1, "tests/CMakeLists.txt:4: base_tests declares "
                                          "no LAYER\n"))
        self.write("tests/CMakeLists.txt", TESTS_CMAKE.replace("source/threads", "source/nowhere"))
        self.assertEqual(run(self.root), (1, "tests/CMakeLists.txt:4: base_tests declares the "
                                          "layer source/nowhere, which is in no layer\n"))


class SharedTestFiles(BuildTree):
    def test_a_shared_file_includes_nothing_above_its_layer(self):
        # The core's test double of its front end sits at the layer of the
        # core's view of it (testlayers.txt).
        self.write("tests/include/gamesupport/CoreFrontEnd.h",
                   '#pragma once\n#include "framework/Framework.h"\n')
        self.write("tests/main/BindingsMain.cpp", '#include "framework/Framework.h"\n')
        self.assertQuiet()
        self.write("tests/include/gamesupport/CoreFrontEnd.h",
                   '#pragma once\n#include "tumblix/gui/Page.h"\n')
        self.assertEqual(run(self.root), (1, "tests/include/gamesupport/CoreFrontEnd.h:2: includes "
                                          "tumblix/gui/Page.h, above its layer "
                                          "game/tumblix/engine/host\n"))

    def test_a_program_includes_no_shared_file_above_its_layer(self):
        self.write("tests/include/support/TempFolder.h", "#pragma once\n")
        self.write("tests/include/support/GLFixture.h", "#pragma once\n")
        self.write("tests/container/VectorTest.cpp", '#include "support/TempFolder.h"\n')
        self.assertQuiet()
        self.write("tests/container/VectorTest.cpp", '#include "support/GLFixture.h"\n')
        self.assertEqual(run(self.root), (1, "tests/container/VectorTest.cpp:1: includes "
                                          "support/GLFixture.h, above the layer of base_tests\n"))

    def test_a_shared_file_without_a_layer_fails(self):
        self.write("tests/include/support/Unlisted.h", "#pragma once\n")
        self.assertEqual(run(self.root), (1, "tests/include/support/Unlisted.h:1: shared by the test "
                                          "programs, and not in testlayers.txt\n"))


class FilesAsBuilt(BuildTree):
    def test_another_suffix_is_refused_and_an_included_one_read(self):
        self.write("game/tumblix/engine/level/LevelParts.inc", '#include "tumblix/gui/Page.h"\n')
        self.assertEqual(run(self.root), (1, "game/tumblix/engine/level/LevelParts.inc:1: a .inc "
                                          "file: the project's sources are .h and .cpp\n"))
        self.write("game/tumblix/engine/level/Level.cpp", '#include "LevelParts.inc"\n')
        code, out = run(self.root)
        self.assertEqual(code, 1)
        self.assertIn("game/tumblix/engine/level/LevelParts.inc:1: includes tumblix/gui/Page.h, "
                      "from a higher layer\n", out)

    def compile(self, path, *folders):
        build = os.path.join(self.root, "build", "sanitize")
        flags = " ".join(f"-I{os.path.join(self.root, f)}" for f in folders)
        self.write("build/sanitize/compile_commands.json", json.dumps([{
            "directory": build, "file": os.path.join(self.root, path),
            "command": f"/usr/bin/c++ {flags} -I/usr/include/SDL -c {path}"}]))

    def test_the_compile_database_gives_the_files_and_their_roots(self):
        self.compile("game/tumblix/engine/level/Level.cpp", "source", "game")
        self.assertQuiet()
        # A root the build gives that the check would not search.
        self.compile("game/tumblix/engine/level/Level.cpp", "source", "game",
                     "game/tumblix")
        self.assertEqual(run(self.root), (1, "game/tumblix/engine/level/Level.cpp:1: the build "
                                          "searches game/tumblix/ for its includes, which the "
                                          "check does not\n"))
        # A file compiled from outside the trees is read, and refused.
        self.write("generated/Table.cpp", '#include "container/Vector.h"\n')
        self.compile("generated/Table.cpp", "source")
        self.assertEqual(run(self.root), (1, "generated/Table.cpp:1: compiled by the build, "
                                          "outside the trees the check reads\n"))

    def test_links_the_check_cannot_follow_are_refused(self):
        self.assertQuiet()
        cases = [
            ("source/app/CMakeLists.txt", APP_CMAKE + "link_libraries(tumblix_frontend)\n",
             "source/app/CMakeLists.txt:3: link_libraries() links every target defined after "
             "it, which the check cannot follow: name the links with target_link_libraries\n"),
            ("CMakeLists.txt", "link_libraries(tumblix_frontend)\n",
             "CMakeLists.txt:1: link_libraries() links every target defined after it, which the "
             "check cannot follow: name the links with target_link_libraries\n"),
            ("source/app/CMakeLists.txt", APP_CMAKE.replace(
                "corvane_bindings", "$<BUILD_INTERFACE:corvane_bindings>"),
             "source/app/CMakeLists.txt:2: links $<BUILD_INTERFACE:corvane_bindings>, a "
             "generator expression the check cannot follow: name the library\n"),
            # In a function's body too.
            ("tests/CMakeLists.txt", TESTS_CMAKE.replace(
                "PRIVATE tumblix_frontend", "PRIVATE $<$<CONFIG:Debug>:tumblix_frontend>"),
             "tests/CMakeLists.txt:2: links $<$<CONFIG:Debug>:tumblix_frontend>, a generator "
             "expression the check cannot follow: name the library\n"),
            ("source/app/CMakeLists.txt", APP_CMAKE + "set_property(TARGET corvane APPEND "
             "PROPERTY LINK_LIBRARIES tumblix_frontend)\n",
             "source/app/CMakeLists.txt:3: set_property() sets a link property, which the "
             "check cannot follow: name the links with target_link_libraries\n"),
            # A link read before the library's definition counts too.
            ("CMakeLists.txt", "target_link_libraries(corvane_base PUBLIC tumblix_frontend)\n",
             "CMakeLists.txt:1: corvane_base links tumblix_frontend, from a higher layer\n"),
        ]
        for path, text, fault in cases:
            with self.subTest(fault=fault):
                full = os.path.join(self.root, path)
                was = None
                if os.path.exists(full):
                    with open(full, encoding="utf-8") as f:
                        was = f.read()
                self.write(path, text)
                self.assertEqual(run(self.root), (1, fault))
                if was is None:
                    os.remove(full)
                else:
                    self.write(path, was)
        self.assertQuiet()


if __name__ == "__main__":
    unittest.main()
