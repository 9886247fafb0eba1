#!/usr/bin/env python3
"""scripts/check-layout run over tiny fake trees made in a temporary folder (never the
real tree): a clean tree passes, and each planted fault is caught and named."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, 'scripts', 'check-layout')

LIBRARIES = """\
order engine ui
enforce {enforce}
alpha            engine
alpha/ui         ui      = *Dialog
beta             ui
"""

CLEAN = {
    'CMakeLists.txt': 'set(LV_PROGRAM_FOLDERS\n  alpha beta)\n',
    'scripts/layout-allowed-edges': '',
    'scripts/layout-libraries': LIBRARIES.format(enforce='no'),
    'alpha/Geometry.h': '#pragma once\nint Area(int w, int h);\n',
    'alpha/Geometry.cpp': '#include "alpha/Geometry.h"\n\nint Area(int w, int h)\n{\n    return w * h;\n}\n',
    'alpha/ColorDialog.cpp': '#include "alpha/Geometry.h"\n',
    'beta/BetaServices.h': '#pragma once\n#include "beta/Canvas.h"\n',
    'beta/Canvas.h': '#pragma once\n#include "alpha/Geometry.h"\n',
    'beta/Canvas.cpp': '#include "beta/Canvas.h"\n#include <vector>\n',
}


def make_tree(base, changes):
    files = dict(CLEAN)
    files.update(changes)
    for rel, text in files.items():
        if text is None:
            continue
        path = os.path.join(base, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as f:
            f.write(text)


def run(base, *args):
    p = subprocess.run([sys.executable, CHECK, '--root', base, *args], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def long_function(lines):
    body = ''.join(f'    total += {i};\n' for i in range(lines - 4))
    return f'int Sum()\n{{\n    int total = 0;\n{body}}}\n'


class CheckLayoutTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory(prefix='lv-layout-')
        self.addCleanup(self.tmp.cleanup)

    def tree(self):
        """A fresh copy of the clean fake tree."""
        base = os.path.join(self.tmp.name, str(len(os.listdir(self.tmp.name))))
        make_tree(base, {})
        return base

    def test_a_clean_tree_passes(self):
        code, out = run(self.tree())
        self.assertEqual(code, 0, out)
        self.assertIn('fences hold', out)

    def test_planted_faults_fail_and_are_named(self):
        cases = [
            # (what, files changed, the line that must be printed)
            ('upward include past the services header',
             {'alpha/Geometry.cpp': '#include "alpha/Geometry.h"\n#include "beta/Canvas.h"\n'},
             'alpha/Geometry.cpp:2: #include "beta/Canvas.h": upward include not in scripts/layout-allowed-edges'),
            ('upward include of an unlisted services header',
             {'alpha/ColorDialog.cpp': '#include "beta/BetaServices.h"\n'},
             'alpha/ColorDialog.cpp:1: #include "beta/BetaServices.h": upward include not in'),
            ('listed edge that no longer occurs',
             {'scripts/layout-allowed-edges': 'alpha -> beta/BetaServices.h   # the canvas\n'},
             'scripts/layout-allowed-edges:1: alpha -> beta/BetaServices.h no longer occurs'),
            ('toolkit header in a program folder',
             {'beta/Canvas.cpp': '#include "beta/Canvas.h"\n#include <QWidget>\n'},
             'beta/Canvas.cpp:2: #include <QWidget>: toolkit header outside platform/'),
            ('operating-system header in a program folder',
             {'alpha/Geometry.cpp': '#include "alpha/Geometry.h"\n\n#include <filesystem>\n'},
             'alpha/Geometry.cpp:3: #include <filesystem>: operating-system header outside platform/'),
            ('POSIX header in a sub-folder of a program folder',
             {'beta/io/Pipes.cpp': '#include <sys/stat.h>\n#include <unistd.h>\n'},
             'beta/io/Pipes.cpp:2: #include <unistd.h>: operating-system header outside platform/'),
            ('include below code',
             {'beta/Canvas.cpp': '#include "beta/Canvas.h"\nint x;\n#include "alpha/Geometry.h"\n'},
             'beta/Canvas.cpp:3: #include "alpha/Geometry.h": include below the first line of code'),
            ('include against the library order, once enforced',
             {'scripts/layout-libraries': LIBRARIES.format(enforce='yes'),
              'alpha/Geometry.cpp': '#include "alpha/Geometry.h"\n#include "alpha/ColorDialog.h"\n',
              'alpha/ColorDialog.h': '#pragma once\n'},
             'alpha/Geometry.cpp:2: #include "alpha/ColorDialog.h": engine includes ui'),
            ('journey step whose function is gone',
             {'docs/ARCHITECTURE.md': '## 8. Four journeys through the program\n\n'
                                      '1. `alpha/Geometry.cpp:Area`: fine.\n'
                                      '2. `alpha/Geometry.cpp:Volume`: gone.\n'},
             'journey step alpha/Geometry.cpp:Volume: no such function in the file'),
            ('journey step whose file is gone',
             {'docs/ARCHITECTURE.md': '## 8. Four journeys through the program\n\n'
                                      '1. `alpha/Shapes.cpp:Area`: moved away.\n'},
             'journey step alpha/Shapes.cpp:Area: no such file'),
        ]
        for what, changes, expected in cases:
            with self.subTest(what):
                base = self.tree()
                make_tree(base, changes)
                code, out = run(base)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_an_include_of_a_lower_library_passes_against_the_folder_order(self):
        # beta (ui) comes after alpha in the folder order, but alpha/ui (ui) including a
        # header of alpha (engine) is downward by library, and so is beta including it.
        base = self.tree()
        make_tree(base, {'CMakeLists.txt': 'set(LV_PROGRAM_FOLDERS\n  beta alpha)\n',
                         'beta/Canvas.h': '#pragma once\n#include "alpha/Geometry.h"\n'})
        code, out = run(base)
        self.assertEqual(code, 0, out)

    def test_the_listed_upward_edge_passes(self):
        base = self.tree()
        make_tree(base, {'alpha/ColorDialog.cpp': '#include "beta/BetaServices.h"\n',
                         'scripts/layout-allowed-edges': 'alpha -> beta/BetaServices.h   # the canvas\n'})
        code, out = run(base)
        self.assertEqual(code, 0, out)

    def test_a_sub_folder_services_header_may_be_an_edge_but_not_its_inner_headers(self):
        # A sub-folder building into another library than its folder offers its own services
        # header: an edge to it passes, an edge to one of its inner headers is refused.
        base = self.tree()
        make_tree(base, {'alpha/ColorDialog.cpp': '#include "beta/records/RecordServices.h"\n',
                         'beta/records/RecordServices.h': '#pragma once\n',
                         'scripts/layout-allowed-edges': 'alpha -> beta/records/RecordServices.h   # records\n'})
        code, out = run(base)
        self.assertEqual(code, 0, out)
        make_tree(base, {'beta/records/Inner.h': '#pragma once\n',
                         'scripts/layout-allowed-edges': 'alpha -> beta/records/RecordServices.h   # records\n'
                                                         'alpha -> beta/records/Inner.h   # not a services header\n'})
        code, out = run(base)
        self.assertEqual(code, 1, out)
        self.assertIn('beta/records/Inner.h is not a services header', out)

    def test_library_order_is_reported_without_failing_until_enforced(self):
        base = self.tree()
        # beta is ui: an engine file including it runs against the order, and so does an
        # engine file including alpha/ui's dialog (a pattern of today's flat folder).
        make_tree(base, {'alpha/Geometry.cpp': '#include "alpha/Geometry.h"\n#include "alpha/ColorDialog.h"\n',
                         'alpha/ColorDialog.h': '#pragma once\n'})
        code, out = run(base)
        self.assertEqual(code, 0, out)
        code, out = run(base, '--libraries')
        self.assertEqual(code, 0, out)
        self.assertIn('alpha/Geometry.cpp:2: #include "alpha/ColorDialog.h": engine includes ui', out)
        self.assertIn('1 include(s) against the order engine < ui (not enforced yet)', out)
        # The dialog moved to its sub-folder is still ui, and beta including it is not upward.
        make_tree(base, {'alpha/ui/Picker.h': '#pragma once\n',
                         'beta/Canvas.cpp': '#include "beta/Canvas.h"\n#include "alpha/ui/Picker.h"\n'})
        code, out = run(base, '--libraries')
        self.assertNotIn('beta/Canvas.cpp', out)

    def test_enforce_holds_the_libraries_it_names(self):
        # An engine file including a ui header: held when the engine is named (or all are),
        # not when only the ui is; a name the order line lacks is refused.
        upward = {'alpha/Geometry.cpp': '#include "alpha/Geometry.h"\n#include "alpha/ColorDialog.h"\n',
                  'alpha/ColorDialog.h': '#pragma once\n'}
        for enforce, expected in (('engine', 1), ('engine ui', 1), ('yes', 1), ('ui', 0), ('no', 0)):
            with self.subTest(enforce):
                base = self.tree()
                make_tree(base, dict(upward, **{'scripts/layout-libraries': LIBRARIES.format(enforce=enforce)}))
                code, out = run(base)
                self.assertEqual(code, expected, out)
                if expected:
                    self.assertIn('alpha/Geometry.cpp:2: #include "alpha/ColorDialog.h": engine includes ui', out)
        base = self.tree()
        make_tree(base, {'scripts/layout-libraries': LIBRARIES.format(enforce='engine gui')})
        code, out = run(base)
        self.assertNotEqual(code, 0, out)
        self.assertIn('scripts/layout-libraries:2: expected "enforce yes"', out)

    def test_a_file_no_library_holds_is_listed(self):
        base = self.tree()
        make_tree(base, {'scripts/layout-libraries': 'order engine ui\nenforce no\nalpha engine\n'})
        code, out = run(base, '--libraries')
        self.assertIn('beta/Canvas.cpp: no library in scripts/layout-libraries', out)

    def test_couplings_list_inner_headers_across_folders_only(self):
        base = self.tree()
        make_tree(base, {'alpha/ColorDialog.cpp': '#include "beta/BetaServices.h"\n#include "beta/Canvas.h"\n',
                         'scripts/layout-allowed-edges': 'alpha -> beta/BetaServices.h   # the canvas\n'})
        code, out = run(base, '--couplings')
        self.assertEqual(code, 0, out)
        self.assertEqual(out.split('\n'), ['alpha/ColorDialog.cpp -> beta/Canvas.h',
                                           'beta/Canvas.h -> alpha/Geometry.h', ''])

    def test_os_headers_pass_in_platform_tests_bench_and_fuzz(self):
        base = self.tree()
        os_includes = '#include <filesystem>\n#include <sys/stat.h>\n#include <unistd.h>\n'
        make_tree(base, {'platform/files/Paths.cpp': os_includes,
                         'tests/alpha/GeometryTest.cpp': '#include "alpha/Geometry.h"\n' + os_includes,
                         'bench/alpha/GeometryBench.cpp': os_includes,
                         'fuzz/alpha/GeometryFuzz.cpp': os_includes})
        code, out = run(base)
        self.assertEqual(code, 0, out)
        self.assertNotIn('operating-system header', out)

    def test_notes_name_os_headers_long_files_and_long_functions(self):
        base = self.tree()
        filler = ''.join(f'int gFiller{i};\n' for i in range(1501))
        make_tree(base, {'alpha/Sum.cpp': long_function(121),
                         'alpha/Short.cpp': long_function(120),
                         'alpha/Big.cpp': filler})
        # Long files and functions are counted without failing.
        code, out = run(base)
        self.assertEqual(code, 0, out)
        self.assertIn('noted, not failed: 1 file(s) over 1,500 lines, 1 function(s) over 120', out)
        make_tree(base, {'alpha/Files.cpp': '#include <unistd.h>\n#include <sys/stat.h>\n'})
        code, out = run(base, '--notes')
        self.assertIn('alpha/Files.cpp:2: #include <sys/stat.h>', out)
        self.assertIn('alpha/Big.cpp: 1501 lines', out)
        self.assertIn('alpha/Sum.cpp:1: Sum: 121 lines', out)
        self.assertNotIn('Short.cpp', out)


class LayoutFiguresTest(unittest.TestCase):
    """scripts/layout-figures (without libclang) over a fake tree whose figures are known."""

    def test_figures_of_a_small_tree(self):
        with tempfile.TemporaryDirectory(prefix='lv-figures-') as base:
            make_tree(base, {
                # alpha/Geometry.h includes up into beta; beta's source includes alpha back:
                # the units alpha/Geometry and beta/Canvas form one circle of four files.
                'alpha/Geometry.h': '#pragma once\n#include "beta/Canvas.h"\n',
                'beta/Canvas.cpp': '#include "beta/Canvas.h"\n#include "alpha/Geometry.h"\n#include <unistd.h>\n',
                'alpha/Tools.cpp': textwrap.dedent("""\
                    #include "alpha/Geometry.h"
                    short gKind;
                    short gWalk;
                    void F()
                    {
                        short savedKind = gKind;   // saved and put back: one
                        gKind = 3;
                        gKind = savedKind;
                        short walk = gWalk;        // read, never put back: none
                        walk += 1;
                        const char* s = "gWalk = walk;"; // in a string: not a restore
                        (void)s;
                    }
                    """),
                'beta/Shell.cpp': 'void G() { std::filesystem::remove("x"); }\n',
            })
            p = subprocess.run([sys.executable, os.path.join(ROOT, 'scripts', 'layout-figures'), '--root', base,
                                '--no-clang', '--list', 'circle', '--list', 'os'],
                               capture_output=True, text=True)
            self.assertEqual(p.returncode, 0, p.stderr)
            out = p.stdout
            for expected in ['includes up the subsystem order: 1',
                             'largest include circle: 2 units (header with its source), 4 files',
                             '  alpha/Geometry\n  beta/Canvas\n',
                             'umbrella includes: 0 headers behind 0 listed upward edges',
                             'files per folder: alpha 4, beta 4',
                             'hand save/restores of a global: 1 ',
                             'program files using the OS outside platform/: 2 (1 including an OS header, 1 by calls alone)',
                             '  beta/Canvas.cpp: <unistd.h>\n',
                             '  beta/Shell.cpp: std::filesystem\n']:
                self.assertIn(expected, out)


class FunctionSpansTest(unittest.TestCase):
    """The brace scanner behind the long-function note, on the constructs that fool a
    naive count: brace initialisers, lambdas, braces in strings and comments, classes."""

    @classmethod
    def setUpClass(cls):
        loader = importlib.machinery.SourceFileLoader('check_layout', CHECK)
        module_info = importlib.util.spec_from_loader('check_layout', loader)
        cls.check = importlib.util.module_from_spec(module_info)
        loader.exec_module(cls.check)

    def test_spans(self):
        cases = [
            ('a plain function', 'int F()\n{\n    return 1;\n}\n', [(1, 4, 'F')]),
            ('a declaration over two lines',
             'static int\nF(int a,\n  int b)\n{\n    return a;\n}\n', [(1, 6, 'F')]),
            ('a constructor with brace initialisers',
             'Box::Box(int w)\n    : m_w{w}, m_h{2}\n{\n    m_area = 0;\n}\n', [(1, 5, 'Box::Box')]),
            ('a lambda and blocks inside a function',
             'void F()\n{\n    auto g = [](int x) { return x; };\n    if (g(1)) {\n        g(2);\n    }\n}\n',
             [(1, 7, 'F')]),
            ('braces in strings and comments',
             'void F()\n{\n    puts("}{");  // }\n    /* { */ char c = \'}\';\n}\n', [(1, 5, 'F')]),
            ('methods in a class in a namespace, and a brace-initialised table',
             'namespace lv {\nstruct S {\n    int A() const\n    {\n        return 1;\n    }\n};\n'
             'const int kTable[] = {1, 2};\n}\n',
             [(3, 6, 'A')]),
            ('an enum and a variable initialised after a function',
             'enum class E { a, b };\nvoid F() {}\nint gX{3};\nvoid G()\n{\n}\n',
             [(2, 2, 'F'), (4, 6, 'G')]),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.check.function_spans(text), expected)


class LayoutDocsRecordsTest(unittest.TestCase):
    """scripts/layout-docs records over a fake tree: the registered resets by rank, with
    the records their routines (and the resets they run) set back whole."""

    def test_records_of_a_small_tree(self):
        with tempfile.TemporaryDirectory(prefix='lv-records-') as base:
            make_tree(base, {
                'alpha/Pane.cpp': textwrap.dedent("""\
                    // An example in a comment is not a registration:
                    //   const lv::RegisterReset g_reset_x("x", 5, ResetX);
                    PaneState gPane;
                    Rect gFrame;
                    static void forget_frame() { gFrame = Rect {}; }
                    void reset_pane()
                    {
                        gPane = {};
                        gPane.count = 0;   // a field: not the whole record
                        forget_frame();
                    }
                    const lv::RegisterReset g_reset_pane("pane", 30, reset_pane);
                    """),
                'beta/Canvas.cpp': textwrap.dedent("""\
                    #include "beta/Canvas.h"
                    int gZoom;
                    namespace lv {
                    void reset_canvas() { gZoom = 100; }
                    }
                    const lv::RegisterReset g_reset_canvas("canvas", 10, lv::reset_canvas);
                    """),
            })
            p = subprocess.run([sys.executable, os.path.join(ROOT, 'scripts', 'layout-docs'), '--root', base, 'records'],
                               capture_output=True, text=True)
            self.assertEqual(p.returncode, 0, p.stderr)
            self.assertEqual(p.stdout.splitlines()[2:], [
                '| canvas | 10 | `beta/Canvas.cpp` | `lv::reset_canvas` | (its own fields) |',
                '| pane | 30 | `alpha/Pane.cpp` | `reset_pane` | `gPane`, `gFrame` |',
            ])
            # A guide without the table is stale, and the check says what to paste.
            os.makedirs(os.path.join(base, 'docs'))
            for guide in ('HACKING.md', 'ARCHITECTURE.md'):
                with open(os.path.join(base, 'docs', guide), 'w') as f:
                    f.write('# guide\n')
            p = subprocess.run([sys.executable, os.path.join(ROOT, 'scripts', 'layout-docs'), '--root', base, 'check'],
                               capture_output=True, text=True)
            self.assertEqual(p.returncode, 1)
            self.assertIn('paste the output of scripts/layout-docs records', p.stderr)


if __name__ == '__main__':
    unittest.main()
