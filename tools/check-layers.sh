#!/usr/bin/env bash
# Fails on an #include that goes up velmo's layers (docs/architecture.md,
# "Layers"): platform (src/platform) → model (core, project, script, data,
# view) → windows (mainwindow, designer, editor, inspector, report) → wiring
# (app). A tier may include the tiers before it, never a later one; the
# platform includes none of velmo's folders. Also fails on a menu or toolbar
# item's triggered signal connected anywhere but in MenuStep. Lists each
# offending line as file:line and exits 1.
#
# Usage: tools/check-layers.sh [source root]   (default: this checkout)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
src=$root/src


# The path with "." and ".." folded, in REPLY (no subshell: this runs for
# every include of the tree).
normalize() {
    if [[ $1 != .* && $1 != */.* && $1 != *//* ]]; then
        REPLY=$1
        return
    fi
    local part
    local -a parts out=()
    IFS=/ read -ra parts <<<"$1"
    for part in "${parts[@]}"; do
        case $part in
            '' | .) ;;
            ..) if ((${#out[@]})) && [[ ${out[-1]} != .. ]]; then unset 'out[-1]'; else out+=(..); fi ;;
            *) out+=("$part") ;;
        esac
    done
    local IFS=/
    REPLY="${out[*]}"
}

# Where an include names a file, relative to src/, in REPLY: beside the
# including file, under src/, or under src/platform (the stand-ins' include
# root). A header not there counts by the velmo folder it names, if any.
resolve() {
    local dir=$1 name=$2 candidate
    for candidate in "$dir/$name" "$name" "platform/$name"; do
        normalize "$candidate"
        if [[ $REPLY != ../* && -e $src/$REPLY ]]; then
            return
        fi
    done
    REPLY=
    if [[ $name == */* && -d $src/${name%%/*} ]]; then
        normalize "$name"
    fi
}

# The tier of a path relative to src/ in TIER; nothing outside the layers.
tier_of() {
    case $1 in
        platform/*) TIER=0 ;;
        core/* | project/* | script/* | data/* | view/*) TIER=1 ;;
        mainwindow/* | designer/* | editor/* | inspector/* | report/*) TIER=2 ;;
        app/*) TIER=3 ;;
        registry/*) TIER=velmo ;;   # Keystash: velmo's own, outside the tiers
        *) TIER= ;;
    esac
}
tier_name=(platform model windows wiring)

failures=0
pattern='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]+)[">]'
while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    text=${rest#*:}
    [[ $text =~ $pattern ]] || continue
    name=${BASH_REMATCH[1]}
    rel=${file#"$src"/}
    tier_of "$rel"
    from=$TIER
    [[ -n $from && $from != velmo ]] || continue
    resolve "${rel%/*}" "$name"
    [[ -n $REPLY ]] || continue
    target=$REPLY
    tier_of "$target"
    to=$TIER
    [[ -n $to ]] || continue
    if [[ $from == 0 && $to != 0 ]]; then
        echo "src/$rel:$line: $text   (the platform includes velmo's $target)"
        failures=$((failures + 1))
    elif [[ $to != velmo && $to -gt $from ]]; then
        echo "src/$rel:$line: $text   (${tier_name[$from]} includes ${tier_name[$to]})"
        failures=$((failures + 1))
    fi
done < <(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' \
             '^[[:space:]]*#[[:space:]]*include' "$src" || true)

# Menu and toolbar commands run through MenuStep (core/MenuStep.cpp), which
# stops the errors they raise: no other code connects an item's triggered.
# The platform stand-ins hold no command of the program (they cannot reach
# MenuStep, a later tier); a control's own small action there, such as a
# colour field's swatch, is not one.
commands=0
while IFS= read -r hit; do
    [[ $hit == "$src/core/MenuStep.cpp:"* ]] && continue
    [[ $hit == "$src/platform/"* ]] && continue
    rest=${hit#*:}
    echo "${hit%%:*}:${rest%%:*}:" | sed "s|^$src/|src/|" | tr -d '\n'
    echo " ${rest#*:}   (a command connected past MenuStep)"
    commands=$((commands + 1))
done < <(grep -rnE --include='*.h' --include='*.cpp' \
             '(QAction|QMenu)::triggered|SIGNAL\(triggered' "$src" || true)

if ((failures > 0)); then
    echo "check-layers: $failures include(s) going up the layers (see docs/architecture.md, \"Layers\")" >&2
fi
if ((commands > 0)); then
    echo "check-layers: $commands command(s) connected past MenuStep (see docs/architecture.md, \"Main window shell\")" >&2
fi
((failures + commands == 0)) || exit 1
echo "check-layers: every include goes down the layers, every command runs through MenuStep"
