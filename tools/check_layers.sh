#!/usr/bin/env bash
# Checks that the layers hold: calls (and so includes) go one way,
#   platform -> diag -> gfx -> sprite | sound | input -> start -> game -> app
# (a folder includes only itself and the folders before it; sprite, sound
# and input do not include each other), nothing outside a back end includes
# one (platform/sdl, platform/web, platform/headless, platform/win32,
# platform/common), and only platform/sdl includes SDL, only platform/web
# includes Emscripten, only platform/win32 includes the Win32 headers.
# Inside game/ the same holds between its modules, each ranked below: a
# module includes only modules of a lower rank, so no two can include each
# other, directly or around a circle. A module of game/ without a rank fails
# the check too, so a new one must be placed.
#   asset_files | gamepad | keys | text_colours -> assets | file_check | pause
#   | volume -> player | screens -> waves -> game
# Tests and tools are free to reach anywhere. Prints every offending line
# and exits 1 if there is one.
#   check_layers.sh [source root]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root" || exit 2

# The rank of each layer folder; equal ranks may not include each other.
declare -A rank=([platform]=0 [diag]=1 [gfx]=2 [sprite]=3 [sound]=3 [input]=3
                 [start]=4 [game]=5 [app]=6)
declare -A game_rank=([asset_files]=0 [gamepad]=0 [keys]=0 [text_colours]=0
                      [assets]=1 [file_check]=1 [pause]=1 [volume]=1
                      [player]=2 [screens]=2 [waves]=3 [game]=4)
back_ends='platform/(sdl|web|headless|win32|common)/'
bad=0
report() {
  echo "$1: $2"
  bad=1
}

while IFS= read -r file; do
  layer=${file%%/*}
  # Which back end, if any, the file itself belongs to.
  own_back_end=""
  if [[ $file =~ ^platform/(sdl|web|headless|win32|common)/ ]]; then
    own_back_end=${BASH_REMATCH[1]}
  fi
  while IFS= read -r line; do
    include=${line#*#include }
    if [[ $include =~ ^\"(\.\./[^\"]*|[^/\"]*)\" ]]; then
      # A path relative to the including file (the public headers' style):
      # checked as the same path from the source root.
      include="\"$(realpath -m --relative-to=. "$(dirname "$file")/${BASH_REMATCH[1]}")\""
    fi
    case $include in
      \<SDL*|\<SDL2/*)
        [[ $own_back_end == sdl ]] || report "$file" "$line (SDL only in platform/sdl)" ;;
      \<emscripten*)
        [[ $own_back_end == web ]] || report "$file" "$line (Emscripten only in platform/web)" ;;
      \<windows.h\>*|\<mmsystem.h\>*|\<xinput.h\>*)
        [[ $own_back_end == win32 ]] || report "$file" "$line (Win32 only in platform/win32)" ;;
      \"*/*)
        target=${include#\"}
        target=${target%%\"*}
        target_layer=${target%%/*}
        if [[ $target =~ ^$back_ends ]]; then
          # A back end may use its own files and the shared code in platform/common.
          target_back_end=$(echo "$target" | cut -d/ -f2)
          if [[ -z $own_back_end ]] ||
             { [[ $target_back_end != "$own_back_end" ]] && [[ $target_back_end != common ]]; }; then
            report "$file" "$line (a back end is included only by itself)"
          fi
        elif [[ -n ${rank[$target_layer]:-} ]]; then
          if [[ $target_layer != "$layer" ]] &&
             (( ${rank[$target_layer]} >= ${rank[$layer]} )); then
            report "$file" "$line ($layer may not include $target_layer)"
          fi
        fi
        if [[ $layer == game && $target_layer == game ]]; then
          module=$(basename "${file%.*}")
          target_module=$(basename "${target%.*}")
          if [[ -z ${game_rank[$target_module]:-} ]]; then
            report "$file" "$line (game/$target_module has no rank in check_layers.sh)"
          elif [[ -n ${game_rank[$module]:-} && $module != "$target_module" ]] &&
             (( ${game_rank[$target_module]} >= ${game_rank[$module]} )); then
            report "$file" "$line (game/$module may not include game/$target_module)"
          fi
        fi
        ;;
    esac
  done < <(grep -E '^[[:space:]]*#[[:space:]]*include' "$file" | sed 's/^[[:space:]]*#[[:space:]]*include/#include/')
done < <(find "${!rank[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

# Every module of game/ is ranked.
while IFS= read -r file; do
  module=$(basename "${file%.*}")
  [[ -n ${game_rank[$module]:-} ]] || report "$file" "game/$module has no rank in check_layers.sh"
done < <(find game -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)

if [[ $bad -eq 0 ]]; then
  echo "layers hold"
fi
exit $bad
