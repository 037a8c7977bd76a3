#!/usr/bin/env bash
# The layer check passes on the tree and fails, naming file and line, on each
# kind of upward include planted in a scratch copy of it.
# Usage: CheckLayersTest.sh <source root>
set -euo pipefail
root=$(cd "$1" && pwd)
check=$root/tools/check-layers.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$check" "$root" >/dev/null || { echo "FAIL: the tree itself does not pass"; "$check" "$root"; exit 1; }

failed=0
# plant <file under src> <include line> <expected text of the report>
plant() {
    local file=$1 include=$2 expected=$3 out
    rm -rf "$scratch/src" && cp -r "$root/src" "$scratch/src"
    printf '%s\n' "$include" >>"$scratch/src/$file"
    local line
    line=$(wc -l <"$scratch/src/$file")
    if out=$("$check" "$scratch" 2>&1); then
        echo "FAIL: passed with $include in $file"
        failed=1
    elif ! grep -qF "src/$file:$line: $include" <<<"$out" || ! grep -qF "$expected" <<<"$out"; then
        echo "FAIL: $include in $file not reported as expected:"
        echo "$out"
        failed=1
    fi
}

plant core/clsApp.cpp '#include "mainwindow/frmMain.h"' '(model includes windows)'
plant project/Form.cpp '#include "../designer/clsTemplate.h"' '(model includes windows)'
plant data/query/frmQuery.cpp '#include <report/clsPrint.h>' '(model includes windows)'
plant view/View.cpp '#include "app/Wiring.h"' '(model includes wiring)'
plant editor/clsEditor.cpp '#include "app/Wiring.h"' '(windows includes wiring)'
plant platform/sheet/F1Book.cpp '#include "core/clsApp.h"' "(the platform includes velmo's core/clsApp.h)"
plant platform/ui/PromptService.cpp '#include "mainwindow/NotThere.h"' "(the platform includes velmo's mainwindow/NotThere.h)"
plant mainwindow/FileMenu.cpp 'static auto c = QObject::connect(a, &QAction::triggered, b, f);' '(a command connected past MenuStep)'
plant data/clsSQLEditor.cpp 'static auto c = QObject::connect(m, &QMenu::triggered, m, f);' '(a command connected past MenuStep)'
plant designer/RunMenus.cpp 'static auto c = QObject::connect(a, SIGNAL(triggered()), b, SLOT(f()));' '(a command connected past MenuStep)'

((failed == 0)) && echo "check-layers: every planted upward include and command past MenuStep was caught"
exit "$failed"
