# The Debian 13 root in which the web build happens, for scripts/web-qt and
# scripts/web (sourced, not run).
#
# It is made with debootstrap from the archive the machine's apt already
# uses, and holds emscripten, the host Qt and the tools to build with them.
# It counts as ready once its marker is written; a root whose making was
# interrupted is made again.
#
# in_web_root COMMAND... runs a command inside it as root, in a mount
# namespace of its own: /proc and /dev are mounted there for that command
# alone and are gone when it ends, however it ends. It has an environment
# of its own; a library that the host preloads (faketime's, in the second
# build of scripts/check-web) is not looked for inside.

web_suite=trixie
# pandoc makes the teacher's guide and the player's manual into the folder's
# pages.
web_packages=(emscripten qt6-base-dev qt6-base-dev-tools cmake ninja-build g++ dpkg-dev pandoc)
web_cache=${OMBRASTRO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ombrastro}/web
web_root=$web_cache/$web_suite-root
# Qt's detection of emscripten insists on an emsdk folder whose .emscripten
# names the compiler's root; this stand-in points at Debian's emscripten.
web_emsdk=/opt/emsdk

web_as_root=(env DEBIAN_FRONTEND=noninteractive)
[[ $(id -u) -eq 0 ]] || web_as_root=(sudo "${web_as_root[@]}")

in_web_root() {
    "${web_as_root[@]}" unshare --mount --propagation private -- sh -c '
        root=$1; shift
        mount -t proc proc "$root/proc" &&
        mount --rbind /dev "$root/dev" &&
        exec env -u LD_PRELOAD chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin \
            HOME=/root LANG=C.UTF-8 TZ=UTC DEBIAN_FRONTEND=noninteractive \
            EMSDK='"$web_emsdk"' ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} "$@"
    ' in_web_root "$web_root" "$@"
}

# The machine's apt entry for an archive whose suites include SUITE, as
# "URI KEYRING" (the keyring may be empty).
web_archive_of() { # SUITE
    python3 - "$1" <<'PY'
import glob, sys
suite = sys.argv[1]
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    for stanza in open(path).read().split("\n\n"):
        fields = {}
        for line in stanza.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            key, value = line.split(":", 1)
            fields[key.strip().lower()] = value.strip()
        if "deb" in fields.get("types", "").split() and suite in fields.get("suites", "").split():
            print(fields["uris"].split()[0], fields.get("signed-by", ""))
            sys.exit(0)
for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(path).read().splitlines()
    except FileNotFoundError:
        continue
    for line in lines:
        words = line.split()
        if words[:1] == ["deb"] and suite in words:
            uri_at = next(i for i, w in enumerate(words) if "://" in w)
            if words[uri_at + 1] == suite:
                keyring = ""
                options = " ".join(words[1:uri_at])
                if "signed-by=" in options:
                    keyring = options.split("signed-by=")[1].split()[0].rstrip("]")
                print(words[uri_at], keyring)
                sys.exit(0)
sys.exit("no apt entry for the suite " + suite)
PY
}

# Installs packages in the root from its archive, the log in the cache
# (LOG, a name).
web_root_install() { # LOG PACKAGE...
    local log=$web_cache/$1
    shift
    "${web_as_root[@]}" cp /etc/resolv.conf "$web_root/etc/resolv.conf"
    in_web_root apt-get update -qq
    in_web_root apt-get install -y -qq --no-install-recommends "$@" >"$log" 2>&1 ||
        { tail -n 20 "$log" >&2; exit 1; }
    in_web_root apt-get clean
}

web_root_ready() {
    local marker=$web_root/.ombrastro-root-complete
    mkdir -p "$web_cache"
    exec 7>"$web_cache/.root-lock"
    flock 7
    if [[ -f $marker ]]; then
        # A root made before a package joined the list gets it now, and
        # keeps everything else as it is.
        local added=() package
        for package in "${web_packages[@]}"; do
            grep -qxF "$package" "$marker" || added+=("$package")
        done
        if [[ ${#added[@]} -gt 0 ]]; then
            echo "The web build's root: installing ${added[*]}" >&2
            web_root_install packages-added.log "${added[@]}"
            printf '%s\n' "${web_packages[@]}" | "${web_as_root[@]}" tee "$marker" >/dev/null
        fi
        flock -u 7
        return
    fi
    local host_suite archive security
    host_suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    read -r archive _ < <(web_archive_of "$host_suite")
    read -r security _ < <(web_archive_of "$host_suite-security" || true)
    echo "The web build's root: debootstrap $web_suite into $web_root" >&2
    "${web_as_root[@]}" rm -rf "$web_root"
    "${web_as_root[@]}" debootstrap --variant=minbase "$web_suite" "$web_root" "$archive" \
        >"$web_cache/debootstrap.log" 2>&1 ||
        { tail -n 20 "$web_cache/debootstrap.log" >&2; exit 1; }
    {
        printf 'Types: deb deb-src\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$archive" "$web_suite" "$web_suite"
        [[ -z $security ]] ||
            printf '\nTypes: deb deb-src\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
                "$security" "$web_suite"
    } | "${web_as_root[@]}" tee "$web_root/etc/apt/sources.list.d/debian.sources" >/dev/null
    "${web_as_root[@]}" rm -f "$web_root/etc/apt/sources.list"
    web_root_install packages.log "${web_packages[@]}"
    in_web_root sh -c "mkdir -p $web_emsdk/upstream &&
        ln -sfn /usr/share/emscripten $web_emsdk/upstream/emscripten &&
        echo \"EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'\" >$web_emsdk/.emscripten"
    printf '%s\n' "${web_packages[@]}" >"$marker"
    flock -u 7
}
