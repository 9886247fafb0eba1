#!/usr/bin/env python3
"""scripts/layout-docs services read over a tiny fake tree: each declaration of a services
header comes out with the comment that states its contract, and what the header carries
besides is named."""
import importlib.machinery
import importlib.util
import os
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_loader = importlib.machinery.SourceFileLoader('layout_docs', os.path.join(ROOT, 'scripts', 'layout-docs'))
DOCS = importlib.util.module_from_spec(importlib.util.spec_from_loader('layout_docs', _loader))
_loader.exec_module(DOCS)

SERVICES = """\
// What earlier folders may call in beta/: the canvas
// and its marks.
#pragma once

#include "beta/BetaTypes.h"
#include "beta/Canvas.h"
#include "platform/core/MacTypes.h"

struct Mark;

// Clears the canvas; nothing to do
// without one.
void ClearCanvas();
// The two ends of the current mark, in canvas order.
void MarkStart(Mark* m);
void MarkEnd(Mark* m);

[[nodiscard]] OSErr SaveCanvas(const char* path,
    Boolean replace);
// The record a mark is kept in.
struct MarkRecord {
    SInt16 kind;
    struct { SInt16 h, v; } at;
};
constexpr SInt16 kMarkLimit = 40;

namespace lv {
// Forgets every mark (tests).
void reset_marks();
}
"""


class LayoutDocsServicesTest(unittest.TestCase):
    def test_declarations_with_their_contracts(self):
        with tempfile.TemporaryDirectory() as base:
            files = {
                'CMakeLists.txt': 'set(LV_PROGRAM_FOLDERS\n  alpha beta)\n',
                'alpha/Geometry.h': '#pragma once\n',
                'beta/BetaServices.h': SERVICES,
                'beta/cache/CacheServices.h': '// Cache services.\n#pragma once\n\nvoid Flush();\n',
                'beta/Canvas.h': '#pragma once\n',
            }
            for rel, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(base, rel)), exist_ok=True)
                with open(os.path.join(base, rel), 'w') as f:
                    f.write(text)
            lines = DOCS.services(base)
        self.assertEqual(lines, [
            '- **`beta/BetaServices.h`**: What earlier folders may call in beta/: the canvas and its marks.',
            '  - `void ClearCanvas()`: Clears the canvas; nothing to do without one.',
            '  - `void MarkStart(Mark* m)`: The two ends of the current mark, in canvas order.',
            '  - `void MarkEnd(Mark* m)`: The two ends of the current mark, in canvas order.',
            '  - `OSErr SaveCanvas(const char* path, Boolean replace)`',
            '  - `struct MarkRecord`: The record a mark is kept in.',
            '  - `constexpr SInt16 kMarkLimit = 40`',
            '  - `void reset_marks()`: Forgets every mark (tests).',
            '  - carries 1 header(s): `beta/Canvas.h`',
            '- **`beta/cache/CacheServices.h`**: Cache services.',
            '  - `void Flush()`',
        ])


if __name__ == '__main__':
    unittest.main()
