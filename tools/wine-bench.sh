# Wine bench: a cached 32-bit template prefix, fresh copies of it, a private
# Xvfb display, and clean-up of everything started. Sourced by tools/wine-run
# and tools/demo; needs bash.

bench_cache_dir() {
    echo "${QM_BENCH_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/quillmapper-bench}"
}

# The environment every Wine process of the bench runs with.
bench_wine_env() {
    export WINEARCH=win32 WINEDEBUG=${WINEDEBUG:--all}
    # No Mono/Gecko installers, no desktop menu entries, no debugger hang on a crash.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d${QM_EXTRA_DLLOVERRIDES:+;$QM_EXTRA_DLLOVERRIDES}"
    unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY ftp_proxy no_proxy
}

# Prints the template prefix, creating it once (under a lock) when missing.
bench_template() {
    local cache version template
    cache=$(bench_cache_dir)
    version=$(wine --version 2>/dev/null | tr -c 'A-Za-z0-9.\n-' '_')
    template="$cache/template-$version"
    mkdir -p "$cache"
    (
        flock 9
        [ -f "$template/.ready" ] && exit 0
        bench_make_template "$template" >&2
    ) 9>"$cache/.lock" || return 1
    echo "$template"
}

bench_make_template() {
    local template=$1 work user
    work=$(mktemp -d "$(dirname "$template")/new.XXXXXX")
    (
        bench_wine_env
        export WINEPREFIX=$work/prefix
        wineboot -i >/dev/null 2>&1
        wineserver -w
        # wineboot links Desktop, Documents, ... to the Linux home folder: a
        # shortcut saved on the desktop would land in $HOME.
        for user in "$WINEPREFIX"/drive_c/users/*; do
            for link in "$user"/*; do
                if [ -L "$link" ]; then rm "$link"; mkdir -p "$link"; fi
            done
            mkdir -p "$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
        done
        # Wine draws frames itself (so screenshots show them) and hides closed
        # windows at once without a window manager.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
        wineserver -w
    ) || { rm -rf "$work"; return 1; }
    rm -rf "$template"
    mv "$work/prefix" "$template"
    rmdir "$work"
    touch "$template/.ready"
}

# bench_start: fresh prefix copy in BENCH_PREFIX, Xvfb in BENCH_XVFB_PID/DISPLAY.
bench_start() {
    local template display_file
    template=$(bench_template) || return 1
    BENCH_DIR=$(mktemp -d "${TMPDIR:-/tmp}/qm-bench.XXXXXX")
    BENCH_PREFIX=$BENCH_DIR/prefix
    cp -a "$template" "$BENCH_PREFIX"
    rm -f "$BENCH_PREFIX/.ready"
    bench_wine_env
    export WINEPREFIX=$BENCH_PREFIX
    if [ "${QM_BENCH_NO_DISPLAY:-0}" != 1 ]; then
        display_file=$BENCH_DIR/display
        Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -nolisten unix -auth /dev/null \
            9>"$display_file" >/dev/null 2>&1 &
        BENCH_XVFB_PID=$!
        local tries=0
        while [ ! -s "$display_file" ] && [ $tries -lt 100 ]; do sleep 0.05; tries=$((tries + 1)); done
        [ -s "$display_file" ] || { echo "wine bench: Xvfb did not start" >&2; bench_stop; return 1; }
        export DISPLAY=:$(head -n1 "$display_file")
    fi
}

# bench_start_http: a web server on 127.0.0.1 port 80 serving the folder
# BENCH_DIR/www, which programs under test see as %QM_BENCH_WWW% (a Windows
# path). Port 80 is fixed, so tests that use it must not run at the same time.
bench_start_http() {
    local www=$BENCH_DIR/www tries=0
    mkdir -p "$www"
    python3 -m http.server 80 --bind 127.0.0.1 --directory "$www" >"$BENCH_DIR/http.log" 2>&1 &
    BENCH_HTTP_PID=$!
    until (exec 3<>/dev/tcp/127.0.0.1/80) 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -ge 100 ] || ! kill -0 "$BENCH_HTTP_PID" 2>/dev/null; then
            echo "wine bench: the web server did not start" >&2
            cat "$BENCH_DIR/http.log" >&2
            return 1
        fi
        sleep 0.05
    done
    export QM_BENCH_WWW="Z:${www//\//\\}"
}

# bench_stop: ends the prefix's wineserver, Xvfb and the web server, and
# removes the copy.
bench_stop() {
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
        echo "wine bench: kept $BENCH_DIR" >&2
    fi
}
