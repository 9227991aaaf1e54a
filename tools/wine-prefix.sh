# Wine prefixes for the tests, the demos and the bench: a cached 32-bit
# template prefix, fresh copies of it, a private Xvfb display, and clean-up of
# everything started. Sourced by tools/wine-run, tools/demo and bench/run;
# needs bash.

prefix_cache_dir() {
    echo "${QM_BENCH_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/quillmapper-bench}"
}

# The environment every Wine process in these prefixes runs with.
prefix_wine_env() {
    export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
    # No Mono/Gecko installers, no desktop menu entries, no debugger hang on a crash.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d${QM_EXTRA_DLLOVERRIDES:+;$QM_EXTRA_DLLOVERRIDES}"
    unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ftp_proxy no_proxy
}

# Prints the template prefix, creating it once (under a lock) when missing.
# The number in the name changes whenever the way templates are made does.
prefix_template() {
    local cache version template
    cache=$(prefix_cache_dir)
    version=$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' '_')
    template="$cache/template-2-$version"
    mkdir -p "$cache"
    (
        flock 9
        [ -f "$template/.ready" ] && exit 0
        prefix_make_template "$template" >&2
    ) 9>"$cache/.lock" || return 1
    echo "$template"
}

prefix_make_template() {
    local template=$1 work user
    work=$(mktemp -d "$(dirname "$template")/new.XXXXXX")
    (
        prefix_wine_env
        export WINEPREFIX=$work/prefix
        wineboot -i >/dev/null 2>&1
        wineserver -w
        for user in "$WINEPREFIX"/drive_c/users/*; do
            mkdir -p "$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
        done
        # Wine draws frames itself (so screenshots show them) and hides closed
        # windows at once without a window manager.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wineserver -w
        prefix_seal "$WINEPREFIX"
    ) || { rm -rf "$work"; return 1; }
    rm -rf "$template"
    mv "$work/prefix" "$template"
    rmdir "$work"
    touch "$template/.ready"
}

# prefix_seal PREFIX: nothing a program in the prefix reaches leads to
# the machine's own folders. wineboot links Desktop, Documents, Templates, ...
# to the Linux home folder, and drive Z: maps the whole file system; a faulty
# deletion under test would walk into them. Links under drive_c that leave the
# prefix become empty folders, and every drive but C: goes (prefix_start maps
# the few folders a test needs as drives of their own).
prefix_seal() {
    local prefix=$1 link target
    prefix=$(cd "$prefix" && pwd -P)
    while IFS= read -r -d '' link; do
        target=$(realpath -m "$link")
        case "$target/" in "$prefix"/*) continue ;; esac
        rm "$link"
        mkdir "$link"
    done < <(find "$prefix/drive_c" -type l -print0)
    find "$prefix/dosdevices" -mindepth 1 -maxdepth 1 ! -name 'c:' -exec rm {} +
    prefix_check_sealed "$prefix"
}

# prefix_check_sealed PREFIX: fails when a link under drive_c or a drive other
# than C: leads out of the prefix.
prefix_check_sealed() {
    local prefix=$1 link target status=0
    prefix=$(cd "$prefix" && pwd -P)
    while IFS= read -r -d '' link; do
        target=$(realpath -m "$link")
        case "$target/" in
            "$prefix"/*) ;;
            *) echo "wine prefix: $link leads out of the prefix to $target" >&2; status=1 ;;
        esac
    done < <(find "$prefix/drive_c" "$prefix/dosdevices" -type l -print0)
    return $status
}

# prefix_map_drive LETTER FOLDER: FOLDER appears to the programs as drive
# LETTER: (the only way they reach the Linux file system).
prefix_map_drive() {
    ln -sfn "$2" "$BENCH_PREFIX/dosdevices/${1,,}:"
}

# prefix_start: fresh prefix copy in BENCH_PREFIX, Xvfb in BENCH_XVFB_PID/DISPLAY.
# QM_BENCH_BUILD_DIR, when set, is the build folder the tests run from: it
# becomes drive Y:.
prefix_start() {
    local template display_file
    template=$(prefix_template) || return 1
    BENCH_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qm-bench.XXXXXX")
    BENCH_PREFIX=$BENCH_DIR/prefix
    cp -a "$template" "$BENCH_PREFIX"
    rm -f "$BENCH_PREFIX/.ready"
    prefix_check_sealed "$BENCH_PREFIX" || { prefix_stop; return 1; }
    if [ -n "${QM_BENCH_BUILD_DIR:-}" ]; then
        prefix_map_drive Y "$QM_BENCH_BUILD_DIR"
    fi
    prefix_wine_env
    export WINEPREFIX=$BENCH_PREFIX
    if [ "${QM_BENCH_NO_DISPLAY:-0}" != 1 ]; then
        display_file=$BENCH_DIR/display
        Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -nolisten unix -auth /dev/null \
            9>"$display_file" >/dev/null 2>&1 &
        BENCH_XVFB_PID=$!
        local tries=0
        while [ ! -s "$display_file" ] && [ $tries -lt 100 ]; do sleep 0.05; tries=$((tries + 1)); done
        [ -s "$display_file" ] || { echo "wine prefix: Xvfb did not start" >&2; prefix_stop; return 1; }
        export DISPLAY=:$(head -n1 "$display_file")
    fi
}

# prefix_start_http: a web server on 127.0.0.1 port 80 serving the folder
# BENCH_DIR/www, which programs under test see as drive W:, named in
# %QM_BENCH_WWW%. Port 80 is fixed: tools/wine-run gives each test a network
# namespace of its own, so tests do not meet on it. The server
# (tools/bench-web-server.py) misbehaves for a file with a NAME.misbehave rule.
prefix_start_http() {
    local www=$BENCH_DIR/www tries=0 here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    mkdir -p "$www"
    python3 "$here/bench-web-server.py" 80 --bind 127.0.0.1 --directory "$www" >"$BENCH_DIR/http.log" 2>&1 &
    BENCH_HTTP_PID=$!
    until (exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -ge 100 ] || ! kill -0 "$BENCH_HTTP_PID" 2>/dev/null; then
            echo "wine prefix: the web server did not start" >&2
            cat "$BENCH_DIR/http.log" >&2
            return 1
        fi
        sleep 0.05
    done
    prefix_map_drive W "$www"
    export QM_BENCH_WWW="W:"
}

# prefix_stop: ends the prefix's wineserver, Xvfb and the web server, and
# removes the copy.
prefix_stop() {
    if [ -n "${BENCH_PREFIX:-}" ] && [ -d "$BENCH_PREFIX" ]; then
        WINEPREFIX=$BENCH_PREFIX timeout 20 wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX=$BENCH_PREFIX timeout 20 wineserver -w >/dev/null 2>&1 || true
    fi
    if [ -n "${BENCH_HTTP_PID:-}" ]; then
        kill "$BENCH_HTTP_PID" 2>/dev/null || true
        wait "$BENCH_HTTP_PID" 2>/dev/null || true
        BENCH_HTTP_PID=
    fi
    if [ -n "${BENCH_XVFB_PID:-}" ]; then
        kill "$BENCH_XVFB_PID" 2>/dev/null || true
        wait "$BENCH_XVFB_PID" 2>/dev/null || true
        BENCH_XVFB_PID=
    fi
    if [ -n "${BENCH_DIR:-}" ] && [ "${QM_BENCH_KEEP:-0}" != 1 ]; then
        rm -rf "$BENCH_DIR"
    elif [ -n "${BENCH_DIR:-}" ]; then
        echo "wine prefix: kept $BENCH_DIR" >&2
    fi
}
