# shellcheck shell=bash
# The second build of the reproducibility checks, shared by
# scripts/check-package, scripts/check-windows and scripts/check-web
# (sourced, not run): the same variations for each, the same comparison,
# the same words for what it finds.
#
# rebuild_elsewhere SCRATCH SCRIPT [ARG...]
#   builds again from another clean clone of HEAD, in a longer path under
#   SCRATCH: runs that clone's SCRIPT (scripts/package, ...) with ARG...,
#   an ARG {} standing for a new folder beside the clone, in which the
#   script makes its own clone and build. Every variation is the other one
#   of the first build's: the clock 61 hours ahead (faketime), the time zone
#   GMT-14, the other umask (0002 or 0022), the locale it_IT.UTF-8 (C.UTF-8
#   where the first build was Italian) with Italian messages. Only the
#   clock moves, not the files' times: faketime would also add the 61 hours
#   to every time that stat() reads, which no later build sees (a file
#   stamped with SOURCE_DATE_EPOCH keeps it, and NSIS records it). It says
#   so in one line; the script's own output is dropped, its errors shown.
#   Fails as the script does.
#
# compare_builds FIRST SECOND NAME...
#   compares each NAME, a file or a folder, in the folder FIRST with the
#   same in SECOND, byte for byte: "identical: NAME (...)", or
#   "DIFFERENT: NAME" and then the files that differ, by name, and what
#   diffoscope says of how. Fails when one differs or SECOND lacks it.

reproducible_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

rebuild_elsewhere() { # SCRATCH SCRIPT [ARG...]
    local scratch=$1 script=$2
    shift 2
    "$reproducible_here/deps" reproducible || return
    local long_path=$scratch/a-build-path-that-is-longer-than-the-first-one/and/deeper
    local locales=$scratch/locales
    mkdir -p "$long_path" "$locales"
    git clone --quiet --no-local --no-hardlinks "$reproducible_here/.." "$long_path/ombrastro" || return
    local arg args=()
    for arg in "$@"; do
        [[ $arg == "{}" ]] && arg=$long_path/build
        args+=("$arg")
    done
    localedef -f UTF-8 -i it_IT "$locales/it_IT.UTF-8" 2>/dev/null || [[ -d $locales/it_IT.UTF-8 ]] ||
        { echo "localedef could not build it_IT.UTF-8" >&2; return 1; }
    local other_umask=0002 other_locale=it_IT.UTF-8
    [[ $(umask) == 0002 ]] && other_umask=0022
    [[ ${LC_ALL:-${LANG:-}} == it_IT* ]] && other_locale=C.UTF-8
    (
        umask "$other_umask"
        export LOCPATH=$locales TZ=GMT-14 LC_ALL=$other_locale LANG=$other_locale LANGUAGE=it
        echo "clock +61h, TZ=$TZ, umask $(umask), LC_ALL=$LC_ALL, LANGUAGE=$LANGUAGE, from a clone in $long_path"
        NO_FAKE_STAT=1 faketime -f +61h "$long_path/ombrastro/$script" "${args[@]}" >/dev/null
    )
}

compare_builds() { # FIRST SECOND NAME...
    local first_dir=$1 second_dir=$2
    shift 2
    local name first second different=0 unpacked
    for name in "$@"; do
        first=$first_dir/$name
        second=$second_dir/$name
        if [[ ! -e $second ]]; then
            echo "DIFFERENT: $name (the second build made none)"
            different=1
            continue
        fi
        if [[ -d $first ]]; then
            if diff -rq "$first" "$second" >/dev/null 2>&1; then
                echo "identical: $name/ ($(find "$first" -type f | wc -l) files)"
                continue
            fi
            echo "DIFFERENT: $name/"
            diff -rq "$first" "$second" 2>&1 | sed -e "s|$first|FIRST|g" -e "s|$second|SECOND|g" -e 's/^/  /' || true
        else
            if cmp -s "$first" "$second"; then
                echo "identical: $name ($(sha256sum <"$first" | cut -c1-16)...)"
                continue
            fi
            echo "DIFFERENT: $name"
            # The files inside that differ, by name; a zip's listing shows
            # what it records of them besides (dates, modes).
            unpacked=$(mktemp -d)
            case $name in
                *.deb)
                    dpkg-deb -R "$first" "$unpacked/first" && dpkg-deb -R "$second" "$unpacked/second" ;;
                *.zip)
                    unzip -q "$first" -d "$unpacked/first" && unzip -q "$second" -d "$unpacked/second"
                    diff <(zipinfo -l "$first" | tail -n +3) <(zipinfo -l "$second" | tail -n +3) |
                        head -n 40 | sed 's/^/  listing: /' || true ;;
            esac
            if [[ -d $unpacked/first && -d $unpacked/second ]]; then
                diff -rq "$unpacked/first" "$unpacked/second" 2>&1 |
                    sed -e "s|$unpacked/first|FIRST|g" -e "s|$unpacked/second|SECOND|g" -e 's/^/  /' || true
            fi
            rm -rf "$unpacked"
        fi
        different=1
        # How they differ.
        if command -v diffoscope >/dev/null; then
            diffoscope --text - --max-text-report-size 200000 "$first" "$second" | head -n 300 || true
        fi
    done
    return "$different"
}
