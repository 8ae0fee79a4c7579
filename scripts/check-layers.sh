#!/usr/bin/env bash
# check-layers.sh: proves that the folders of src/ include each other in one direction only. Every
# #include "folder/..." must name the including file's own folder or one that the table below lets it
# use; anything else is reported with its file and line. README.md ("How the code is laid out") shows
# the same table: change both together, and never add an arrow that points back up.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
    [platform]=""
    [records]="platform"
    [storage]="records platform"
    [toolkit]="platform"
    [controls]="toolkit records platform"
    [app]="controls toolkit storage records platform"
    [pages]="app toolkit storage records platform"
    [forms/client]="app controls toolkit storage records platform"
    [forms/testentry]="forms/client app controls toolkit storage records platform"
    [chart]="pages app controls toolkit storage records platform"
    [reports]="pages app controls toolkit storage records platform"
    [exchange]="pages app controls toolkit storage records platform"
    [questionnaire]="pages app controls toolkit storage records platform"
    [main.cpp]="*"
)

# Sets REPLY to the layer a path under src/ belongs to: its first folder, or its first two below forms/;
# a file directly in src/ is a layer of its own.
layer_of() {
    local path=$1
    case $path in
    forms/*/*) path=${path#forms/} && REPLY="forms/${path%%/*}" ;;
    */*) REPLY=${path%%/*} ;;
    *) REPLY=$path ;;
    esac
}

failures=0
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=${rest#*:}
    target=${target#*\"}
    target=${target%%\"*}
    [[ $target == */* ]] || continue
    layer_of "${file#src/}"
    from=$REPLY
    layer_of "$target"
    to=$REPLY
    [[ $from == "$to" ]] && continue
    if [[ ! -v allowed[$from] ]]; then
        echo "$file:$line: folder '$from' is not in the layer table" >&2
        failures=$((failures + 1))
        continue
    fi
    if [[ ! -v allowed[$to] ]]; then
        echo "$file:$line: includes \"$target\" from '$to', which is not in the layer table" >&2
        failures=$((failures + 1))
        continue
    fi
    [[ ${allowed[$from]} == "*" ]] && continue
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
        echo "$file:$line: '$from' may not include '$to' (\"$target\")" >&2
        failures=$((failures + 1))
    fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]+"' src | sort -t: -k1,1 -k2,2n)

if ((failures > 0)); then
    echo "$failures include(s) break the layer table" >&2
    exit 1
fi
echo "every include in src/ follows the layer table"
