#!/usr/bin/env bash
# check-core.sh <build-folder>: proves that velantry_core uses nothing of Qt Widgets. The build links a
# program from every object of the library with Qt Core and Gui only (a widget symbol would be an
# undefined reference); this checks that the program was built and loads no Widgets library.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
program="$dir/checks/velantry_core_without_widgets"
cmake --build "$dir" --target velantry_core_without_widgets >/dev/null
if readelf -d "$program" | grep -q 'libQt6Widgets'; then
    echo "velantry_core pulls in Qt Widgets:" >&2
    readelf -d "$program" | grep NEEDED >&2
    exit 1
fi
if nm -C --undefined-only "$dir/libvelantry_core.a" 2>/dev/null | grep -E ' (QWidget|QApplication|QDialog|QMessageBox|QAbstractButton)::' >&2; then
    echo "velantry_core refers to Qt Widgets classes" >&2
    exit 1
fi
"$program"
echo "velantry_core links without Qt Widgets"
